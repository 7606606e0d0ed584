// The scripted stand-in for the windows' questions: it records each one and
// answers from queues (or with "cancel" when a queue is empty), so a test
// never waits in a modal loop.  Installed for its lifetime; the prompts
// installed before it come back with its end.
#pragma once

#include "src/ui/shell/Prompts.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace lmx {

class FakePrompts : public Prompts
{
public:
    enum class Kind { Ask, Inform, OpenFile, SaveFile, Folder, Colour, UpdateOffer, Printer };
    struct Question
    {
        Kind kind;
        QString text; // the box's text or the chooser's title
        Icon icon = Icon::None;
        // A chooser's start, filters and default suffix.
        QString start{};
        QString filters{};
        QString suffix{};
    };

    FakePrompts()
        : previous_(SetPrompts(this))
    {}
    ~FakePrompts() override { SetPrompts(previous_); }

    QMessageBox::StandardButton Ask(QWidget *, const QString &text, QMessageBox::StandardButtons,
                                    Icon icon) override
    {
        asked.push_back({Kind::Ask, text, icon});
        return Take(answers, QMessageBox::Cancel);
    }
    void Inform(QWidget *, const QString &text, Icon icon) override
    {
        asked.push_back({Kind::Inform, text, icon});
    }
    QString ChooseOpenFile(QWidget *, const QString &title, const QString &,
                           const QString &) override
    {
        asked.push_back({Kind::OpenFile, title});
        return Take(paths, QString());
    }
    QString ChooseSaveFile(QWidget *, const QString &title, const QString &start,
                           const QString &filters, const QString &suffix) override
    {
        asked.push_back({Kind::SaveFile, title, Icon::None, start, filters, suffix});
        return Take(paths, QString());
    }
    QString ChooseFolder(QWidget *, const QString &title, const QString &) override
    {
        asked.push_back({Kind::Folder, title});
        return Take(paths, QString());
    }
    bool ChooseColour(QWidget *, QColor &colour, QList<QColor> &customColours) override
    {
        asked.push_back({Kind::Colour, QString()});
        colourStarts.push_back(colour);
        customColoursShown = customColours;
        if (editCustomColours)
            editCustomColours(customColours);
        if (colours.empty())
            return false;
        colour = Take(colours, QColor());
        return true;
    }

    // OK when the answer queue's next button is Ok.
    bool OfferUpdate(QWidget *, const QString &text) override
    {
        asked.push_back({Kind::UpdateOffer, text});
        return Take(answers, QMessageBox::Cancel) == QMessageBox::Ok;
    }

    // The next of `printers` sets the printer up and answers; Cancel when
    // there is none.
    bool ChoosePrinter(QWidget *, QPrinter &printer) override
    {
        asked.push_back({Kind::Printer, QString()});
        if (printers.empty())
            return false;
        const std::function<bool(QPrinter &)> answer = printers.front();
        printers.pop_front();
        return answer(printer);
    }

    // The texts of the boxes shown, in order.
    QStringList Texts() const
    {
        QStringList texts;
        for (const Question &question : asked) {
            if (question.kind == Kind::Ask || question.kind == Kind::Inform)
                texts.append(question.text);
        }
        return texts;
    }

    std::vector<Question> asked;
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<QString> paths;
    std::deque<QColor> colours;
    // What the colour chooser was opened with, and what the user does to
    // its custom colours (whether or not a colour is then chosen).
    std::vector<QColor> colourStarts;
    QList<QColor> customColoursShown;
    std::function<void(QList<QColor> &)> editCustomColours;
    std::deque<std::function<bool(QPrinter &)>> printers;

private:
    Prompts *previous_;

    template<typename T>
    static T Take(std::deque<T> &queue, T fallback)
    {
        if (queue.empty())
            return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

} // namespace lmx
