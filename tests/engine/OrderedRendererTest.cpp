#include "src/engine/report/OrderedRenderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// Pieces come out in their order, whatever order the workers finish them
// in, one at a time (whichever thread consumes them), and never more than a
// few are made ahead of the consumer.
TEST(OrderedRenderer, HandsPiecesOnInOrder)
{
    for (int threads : {1, 2, 4}) {
        std::atomic<int> rendered{0}, consuming{0};
        bool overlapped = false;
        int consumed = 0, mostAhead = 0;
        std::string page, expected;
        lmx::RenderInOrder(
            500, threads,
            [&](int piece, lmx::PageBuffer &out) {
                if (piece % 7 == 0) // some pieces take longer
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                out.Append("piece ");
                out.AppendUnsigned(static_cast<unsigned long>(piece));
                out.Append(std::string(piece % 50 * 100, '.')); // and some are large
                out.Append(";");
                ++rendered;
            },
            [&](const lmx::PageBuffer &out) {
                overlapped = overlapped || ++consuming > 1;
                page += out.View();
                ++consumed;
                mostAhead = std::max(mostAhead, rendered.load() - consumed);
                --consuming;
            });
        for (int piece = 0; piece < 500; ++piece)
            expected += "piece " + std::to_string(piece) + std::string(piece % 50 * 100, '.') + ";";
        EXPECT_EQ(page, expected) << threads << " threads";
        EXPECT_LE(mostAhead, 2 * threads) << threads << " threads";
        EXPECT_FALSE(overlapped) << threads << " threads";
    }
}

TEST(OrderedRenderer, NoPieces)
{
    int calls = 0;
    lmx::RenderInOrder(
        0, 4, [&](int, lmx::PageBuffer &) { ++calls; }, [&](const lmx::PageBuffer &) { ++calls; });
    EXPECT_EQ(calls, 0);
}

} // namespace
