// The About box: the program's icon, its title in bold, the version, a
// line on what it does, and two links, to the maker's home page and to a
// mail to the support address.  Modal, no commands of its own.
#pragma once

#include <QDialog>

class QLabel;

namespace lmx {

class HyperlinkLabel;

class AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

    QLabel *Title() const { return title_; }
    HyperlinkLabel *MakerLink() const { return makerLink_; }
    HyperlinkLabel *SupportLink() const { return supportLink_; }

private:
    QLabel *title_;
    HyperlinkLabel *makerLink_;
    HyperlinkLabel *supportLink_;
};

} // namespace lmx
