// The folder comparison window.  For now an empty frame: it opens, arranges,
// tabs and closes like every comparison window, and keeps the two paths it
// was opened on; the list and the comparison come later.
#pragma once

#include "src/ui/shell/ChildFrame.h"

namespace lmx {

class FolderFrame : public ChildFrame
{
    Q_OBJECT
public:
    explicit FolderFrame(QWidget *parent = nullptr);

protected:
    QString HintText() const override;
};

} // namespace lmx
