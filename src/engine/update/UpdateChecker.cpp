/*
 * Runs update checks on one worker thread and hands their outcome back to the caller's thread.
 * CheckNow raises the request number and signals the worker; Run compares that number with the
 * last one checked and calls Check, which stores the result and tells the sink. OnCheckDone then
 * turns the stored result into a report and clears the request.
 */
#include "src/engine/update/UpdateChecker.h"

#include "rare/Report.h"
#include "rare/net.h"

#include <mutex>

namespace lmx {

UpdateChecker::UpdateChecker(UpdateCheckSink &sink, UpdateCheckerTimings timings)
    : sink_(sink)
    , timings_(timings)
{}

UpdateChecker::~UpdateChecker()
{
    Stop();
}

bool UpdateChecker::Start(std::vector<rare::String> &arguments, const rare::String &defaultServer)
{
    if (workerThread_.IsValid()) {
        LMX_WARNING("update checker already started");
        return false;
    }
    {
        // The shared state is set before the thread is created, so the worker finds the server in
        // place on its first look.
        std::lock_guard<rare::Mutex> lock(checkerMutex_);
        updateServer_ = ParseServerArgument(arguments, defaultServer);
        stopRequested_ = false;
    }
    // A failed start shows up as a failed check later.
    rare::SocketsStartup();
    if (!rare::StartThread(workerThread_, [this] {
            Run();
            return 0;
        }))
        return false;
    return rare::ResumeThread(workerThread_);
}

void UpdateChecker::Stop()
{
    if (!workerThread_.IsValid())
        return;
    {
        // Waits here while a check runs: the worker holds the mutex.
        std::lock_guard<rare::Mutex> lock(checkerMutex_);
        stopRequested_ = true;
    }
    // Signalled after the mutex is released, since the worker must take it again to leave its wait
    // and see the flag.
    rare::SetEvent(wakeEvent_);
    rare::WaitThread(workerThread_);
    rare::SocketsCleanup();
}

void UpdateChecker::CheckNow()
{
    {
        std::lock_guard<rare::Mutex> lock(checkerMutex_);
        checkRequested_ = true;
        ++requestNumber_;
    }
    rare::SetEvent(wakeEvent_);
}

UpdateCheckReport UpdateChecker::OnCheckDone(bool progressDialogOpen)
{
    std::lock_guard<rare::Mutex> lock(checkerMutex_);
    UpdateCheckReport report;
    // Two requests can bring two completions: the first one handled clears the flag, and the
    // second then reports nothing.
    if (!checkRequested_)
        return report;
    // Cleared even when the dialog is closed, so the dropped outcome cannot surface later.
    checkRequested_ = false;
    if (!progressDialogOpen)
        return report;
    switch (lastResult_) {
    case UpdateAvailable:
        report.kind = UpdateCheckReport::ShowUpdate;
        report.info = updateInfo_;
        break;
    case NoUpdate:
        report.kind = UpdateCheckReport::ShowNoUpdate;
        report.messageId = StrNoUpdateAvailable;
        break;
    case CheckFailed:
        report.kind = UpdateCheckReport::ShowCheckFailed;
        report.messageId = StrUpdateCheckFailed;
        break;
    }
    return report;
}

rare::String UpdateChecker::Server() const
{
    std::lock_guard<rare::Mutex> lock(checkerMutex_);
    return updateServer_;
}

UpdateResult UpdateChecker::LastResult() const
{
    std::lock_guard<rare::Mutex> lock(checkerMutex_);
    return lastResult_;
}

// The worker.  Holds checkerMutex_ except while it waits.
void UpdateChecker::Run()
{
    rare::LockMutex(checkerMutex_);
    while (!stopRequested_) {
        // Tested before the first wait, so a request made before the worker got going is served at
        // once. After request 1 both numbers are 1, and a timed wake does nothing until CheckNow
        // makes it 2.
        if (checkRequested_ && checkedRequest_ != requestNumber_)
            Check();
        rare::WaitSignal(wakeEvent_, checkerMutex_, timings_.wakeIntervalMs);
    }
    rare::UnlockMutex(checkerMutex_);
}

void UpdateChecker::Check()
{
    checkedRequest_ = requestNumber_;
    // Preset, so a request that brings no answer leaves a failure and not the result of an earlier
    // check.
    lastResult_ = CheckFailed;
    rare::String response;
    if (RequestUpdateInfo(updateServer_, response, timings_.receiveTimeoutMs))
        lastResult_ = ParseUpdateResponse(response, updateInfo_);
    sink_.CheckDone();
}

} // namespace lmx
