// The file comparison window.  For now an empty frame: it opens, arranges,
// tabs and closes like every comparison window, and keeps the two paths it
// was opened on; the panes and the comparison come next.
#pragma once

#include "src/ui/shell/ChildFrame.h"

namespace lmx {

class FileFrame : public ChildFrame
{
    Q_OBJECT
public:
    explicit FileFrame(QWidget *parent = nullptr);

protected:
    QString HintText() const override;
};

} // namespace lmx
