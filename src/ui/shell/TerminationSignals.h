// SIGTERM, SIGINT and SIGHUP as a request to close the main window, so that
// a logout or a kill asks about unsaved sides and saves the settings
// instead of ending the process on the spot.
//
// The handler only writes a byte to a pipe (async-signal-safe); a socket
// notifier reads it on the user-interface thread and emits Requested.  At
// most one object installs the handlers at a time; its destruction puts the
// previous dispositions back.
#pragma once

#include "rare/UniqueFd.h"

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

namespace lmx {

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // False when the pipe or the handlers could not be set up (the signals
    // then keep their default action).
    bool Installed() const { return installed_; }

signals:
    // A signal arrived; once per arrival, on the user-interface thread.
    void Requested();

private:
    void Drain();

    rare::UniqueFd readEnd_;
    rare::UniqueFd writeEnd_;
    QSocketNotifier *notifier_ = nullptr;
    std::array<struct sigaction, 3> previous_{};
    bool installed_ = false;
};

} // namespace lmx
