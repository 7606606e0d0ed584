// A comparison session around a model built by a test, and a listener that
// records what the session asked its window to do.
#pragma once

#include "src/engine/session/ComparisonSession.h"

#include <memory>
#include <string>
#include <utility>

namespace lmx::test {

// The session adopts `job` as the successful completion of a fresh start;
// answers the job, which the session owns from now on.
template<class Job>
Job *Adopt(ComparisonSession &session, std::unique_ptr<Job> job)
{
    Job *adopted = job.get();
    session.Complete(session.Begin(), std::move(job), ResultCode::Done, false);
    return adopted;
}

// Logs every call: "state; ", "show 3-5; ", "refresh; ".
class RecordingListener : public ComparisonSession::Listener
{
public:
    void StateChanged() override { log += "state; "; }
    void ShowRows(int first, int last) override
    {
        log += "show " + std::to_string(first) + "-" + std::to_string(last) + "; ";
        ++shows;
    }
    void Refresh() override { log += "refresh; "; }

    std::string log;
    int shows = 0;
};

} // namespace lmx::test
