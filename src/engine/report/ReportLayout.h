// The layouts of the HTML report of a text comparison.
#pragma once

namespace lmx {

// In the order of the export commands of the comparison window.
enum class ReportLayout {
    All,         // every row
    Differences, // the difference blocks only, each under a chunk head
    Context,     // the difference blocks with up to three unchanged rows around them
};

} // namespace lmx
