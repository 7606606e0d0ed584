// The update checker: a worker thread that lives from start-up to shutdown,
// sleeps, and asks the update service only when the user has asked for a
// check.  Without a request it never makes a connection.
//
// Threads: Start, Stop, CheckNow and OnCheckDone run on the user-interface
// thread; the worker runs the checks.  checkerMutex guards every field of
// the shared state; the worker holds it at all times except while it waits,
// so the whole network exchange happens under it, and the user-interface
// thread takes it only briefly.  Completion is reported through a sink, as
// for the comparison jobs; the windows implement it by posting an event to
// the user-interface thread, which then calls OnCheckDone.
#pragma once

#include "rare/String.h"
#include "rare/Thread.h"
#include "src/engine/StringIds.h"
#include "src/engine/update/UpdateRequest.h"
#include "src/engine/update/UpdateResponse.h"

#include <cstdint>
#include <vector>

namespace lmx {

class UpdateCheckSink
{
public:
    virtual ~UpdateCheckSink() = default;
    // A requested check has ended.  Called on the worker thread while it
    // holds checkerMutex: post to the user-interface thread and return.
    // Calling back into the checker from here would deadlock.
    virtual void CheckDone() = 0;
};

struct UpdateCheckerTimings
{
    int receiveTimeoutMs = UpdateReceiveTimeoutMs;
    int wakeIntervalMs = 120000; // the worker looks for a request this often
};

// What the user-interface thread shows when a check has ended.
struct UpdateCheckReport
{
    enum Kind {
        ShowNothing,     // no check was requested, or its progress dialog was closed
        ShowUpdate,      // the update dialog for `info`
        ShowNoUpdate,    // message 2201, information icon
        ShowCheckFailed, // message 2200, error icon
    };
    Kind kind = ShowNothing;
    int messageId = 0; // the string of the message (a StringId), 0 for the others
    UpdateInfo info;   // the offer, for ShowUpdate
};

class UpdateChecker
{
public:
    explicit UpdateChecker(UpdateCheckSink &sink, UpdateCheckerTimings timings = {});
    UpdateChecker(const UpdateChecker &) = delete;
    UpdateChecker &operator=(const UpdateChecker &) = delete;
    // Stops the worker if it still runs.
    ~UpdateChecker();

    // At start-up: takes a "srv=" argument out of `arguments` (see
    // ParseServerArgument; `defaultServer` is the UpdateServer setting),
    // starts the socket library and the worker.  False when the worker could
    // not be started (no check will then run).
    bool Start(std::vector<rare::String> &arguments, const rare::String &defaultServer);

    // At shutdown: waits for a running check to end (at most one receive
    // time-out per receive), ends the worker and waits for it.  Harmless when
    // not started or already stopped.
    void Stop();

    // The update-check command: asks the worker for a check and wakes it.
    // The windows then show the progress dialog until OnCheckDone.
    void CheckNow();

    // The completion handler.  `progressDialogOpen`: whether the progress
    // dialog of the request is still shown (the user may have closed it, and
    // then the outcome is dropped).  Clears the request.
    UpdateCheckReport OnCheckDone(bool progressDialogOpen);

    rare::String Server() const;
    UpdateResult LastResult() const;

private:
    void Run();
    void Check();

    UpdateCheckSink &sink_;
    const UpdateCheckerTimings timings_;

    mutable rare::Mutex checkerMutex_;
    rare::Event wakeEvent_;
    rare::ThreadHandle workerThread_;
    // Guarded by checkerMutex_.
    bool stopRequested_ = false;
    // A check is wanted or running; cleared only by OnCheckDone, so it is
    // still set when the completion arrives.
    bool checkRequested_ = false;
    // Counts CheckNow calls; the worker checks once per request, even when it
    // wakes again before OnCheckDone has cleared checkRequested_.
    std::uint64_t requestNumber_ = 0;
    std::uint64_t checkedRequest_ = 0;
    UpdateResult lastResult_ = NoUpdate;
    rare::String updateServer_;
    UpdateInfo updateInfo_;
};

} // namespace lmx
