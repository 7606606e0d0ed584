// The texts the main window composes: its caption, the tabs' texts and
// window titles as Qt takes them.  (The status pane's difference count is
// the report's DifferenceCountText.)
#pragma once

#include <QString>

namespace lmx {

// The frame's title followed by " - " and the active child's title while a
// child is active and not maximized; the frame's title alone otherwise (a
// maximized child's title is then shown by the sub-window itself).
QString MainCaption(const QString &frameTitle, const QString *activeChildTitle,
                    bool childMaximized);

// A tab's text: the title cut to 254 characters, with "&" doubled so that
// it shows as written instead of marking an access key.
inline constexpr int TabTextLimit = 254;
QString TabText(const QString &title);

// "[*]" doubled, so that QWidget::setWindowTitle shows it as written instead
// of taking it for the modified mark.
QString WindowTitleText(const QString &title);

} // namespace lmx
