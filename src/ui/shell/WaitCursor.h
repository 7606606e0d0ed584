// The wait cursor over every window of the program for the life of one
// scope: work that keeps the user-interface thread busy for a moment (a
// report written, a side saved) shows it.
#pragma once

#include <QGuiApplication>

namespace lmx {

class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace lmx
