// The windows' reading of the command line: which arguments are compared,
// which are ignored, and which are told to the user, over a scratch folder
// of files and folders.
#include "FakePrompts.h"

#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/platform/QtString.h"
#include "src/platform/ResourceBundle.h"
#include "src/ui/shell/OpenRequest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace lmx;

// Lets QVariant carry the enum, which the "kind" column of classify needs. The macro has to stand
// outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(lmx::OpenRequest::Kind)

namespace {

// Turns one table cell into an argument list. Runs of spaces count as one separator, so an empty
// argument can be written only as '': the cell "'' f1 '' f2" gives four words, the first and third
// empty. A name with a space in it cannot be written this way.
std::vector<std::string> Split(const QString &text)
{
    std::vector<std::string> words;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words.push_back(word == QLatin1String("''") ? std::string() : word.toStdString());
    return words;
}

} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // classify builds the texts it expects from string resources, so the bundle has to be
        // loaded before any row runs.
        QCOMPARE(LoadResourcesFrom(QStringLiteral(LMX_BIN_DIR "/lorrimax-resources.rcc")), 0);
        QVERIFY(dir_.isValid());
        for (const char *name : {"f1", "f2", "f3"}) {
            // Opening for writing is enough to create the file. It stays empty and is closed when
            // the variable goes out of scope.
            QFile file(dir_.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("d1")));
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("d2")));
        // Relative arguments are taken against the current folder, which the
        // windows never change.
        previous_ = QDir::currentPath();
        // The rows use bare names such as f1, which exist only relative to this folder. The old
        // folder is saved first so that cleanupTestCase can go back to it.
        QVERIFY(QDir::setCurrent(dir_.path()));
    }
    // Leaves the scratch folder before it is deleted: dir_ is a member and removes the folder when
    // the test object is destroyed, which comes after this call.
    void cleanupTestCase() { QDir::setCurrent(previous_); }

    // Arguments are names in the scratch folder; '' is an empty argument.
    void classify_data()
    {
        // The first two columns go through Split. left and right are names in the scratch folder
        // and are compared as full paths, so "f1" here means dir_.filePath("f1").
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("paths");
        QTest::addColumn<OpenRequest::Kind>("kind");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("switchMessages");
        QTest::addColumn<QString>("missing"); // the argument of message 2121, if any

        QTest::newRow("nothing") << ""
                                 << "" << OpenRequest::Empty << ""
                                 << "" << 0 << "";
        // A lone path is dropped silently: the kind stays Empty and no message is expected.
        QTest::newRow("one file, not loaded") << ""
                                              << "f1" << OpenRequest::Empty << ""
                                              << "" << 0 << "";
        QTest::newRow("two files") << ""
                                   << "f1 f2" << OpenRequest::Files << "f1"
                                   << "f2" << 0 << "";
        QTest::newRow("two folders") << ""
                                     << "d1 d2" << OpenRequest::Folders << "d1"
                                     << "d2" << 0 << "";
        // The folder between the two files neither stops f1 and f2 from pairing nor causes a
        // message.
        QTest::newRow("file, folder, file: the folder ignored")
            << ""
            << "f1 d1 f2" << OpenRequest::Files << "f1"
            << "f2" << 0 << "";
        QTest::newRow("folder, file, folder: the file ignored")
            << ""
            << "d2 f3 d1" << OpenRequest::Folders << "d2"
            << "d1" << 0 << "";
        QTest::newRow("a file and a folder never pair") << ""
                                                        << "f1 d1" << OpenRequest::Empty << ""
                                                        << "" << 0 << "";
        QTest::newRow("a third path ignored") << ""
                                              << "f2 f1 f3" << OpenRequest::Files << "f2"
                                              << "f1" << 0 << "";
        QTest::newRow("a switch, then two files") << "--frobnicate"
                                                  << "f1 f2" << OpenRequest::Files << "f1"
                                                  << "f2" << 1 << "";
        // Two switches give two messages, each naming its switch as typed, value included.
        QTest::newRow("settings switches are told too") << "--tab-stop=4 -x"
                                                        << "f1 f2" << OpenRequest::Files << "f1"
                                                        << "f2" << 2 << "";
        QTest::newRow("a missing path, then two files")
            << ""
            << "nothing-here f1 f2" << OpenRequest::Files << "f1"
            << "f2" << 0 << "nothing-here";
        // The counterpart of the row above: with the pair already complete, the same missing name
        // causes no message, so the last column is empty.
        QTest::newRow("a missing path after two is not looked at")
            << ""
            << "f1 f2 nothing-here" << OpenRequest::Files << "f1"
            << "f2" << 0 << "";
        QTest::newRow("empty arguments are skipped") << ""
                                                     << "'' f1 '' f2" << OpenRequest::Files << "f1"
                                                     << "f2" << 0 << "";
        // The trailing slash and the leading "./" must be gone from the result, because it is
        // compared with the plain path of d1 and d2.
        QTest::newRow("a folder with a trailing slash")
            << ""
            << "d1/ ./d2" << OpenRequest::Folders << "d1"
            << "d2" << 0 << "";
    }
    void classify()
    {
        QFETCH(QString, switches);
        QFETCH(QString, paths);
        QFETCH(OpenRequest::Kind, kind);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, switchMessages);
        QFETCH(QString, missing);

        FakePrompts prompts;
        const std::vector<std::string> switchList = Split(switches);
        const OpenRequest request = ClassifyCommandLine(switchList, Split(paths), prompts, nullptr);
        QCOMPARE(request.kind, kind);
        // An Empty request has no paths to compare, so its left and right columns are not looked
        // at.
        if (kind == OpenRequest::Files || kind == OpenRequest::Folders) {
            QCOMPARE(ToQString(request.left), dir_.filePath(left));
            QCOMPARE(ToQString(request.right), dir_.filePath(right));
        }
        // The order matters, since the lists are compared whole: one message for each switch in
        // the order given, then the one about the missing path.
        QStringList expected;
        for (const std::string &s : switchList)
            expected.append(ToQString(rare::LoadResStringFormatted(StrSwitchIgnored, s)));
        if (!missing.isEmpty())
            expected.append(
                ToQString(rare::LoadResStringFormatted(StrNotFileOrFolder, FromQString(missing))));
        QCOMPARE(prompts.Texts(), expected);
        // Checks the row against itself: "--tab-stop=4 -x" with nothing missing must build 2 + 0
        // texts. A wrong count in the table fails here.
        QCOMPARE(int(expected.size()), switchMessages + (missing.isEmpty() ? 0 : 1));
        // Messages about switches come first and are mere information; whatever follows them is an
        // error. In the row with a missing path and no switch, index 0 is already an error.
        for (std::size_t i = 0; i < prompts.asked.size(); ++i)
            QCOMPARE(prompts.asked[i].icon,
                     int(i) < switchMessages ? Prompts::Icon::Information : Prompts::Icon::Error);
    }

    // A name is bytes: one that is not UTF-8 reaches its very file, and a
    // message shows its undecodable byte as U+FFFD.
    void namesThatAreNotUtf8()
    {
        // The names are joined as bytes. Going through QString would replace the invalid byte and
        // name another file.
        const std::string folder = dir_.path().toStdString() + "/";
        for (const char *name : {"\xff-left", "\xfe-right"}) {
            // The system call takes the name as raw bytes, so the file on disk really carries the
            // byte 0xff or 0xfe.
            const int fd = ::open((folder + name).c_str(), O_CREAT | O_WRONLY, 0600);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        FakePrompts prompts;
        // The missing name stands between the two real ones, so the call must report it and still
        // go on to find the second file.
        const OpenRequest request = ClassifyCommandLine(
            {}, {folder + "\xff-left", folder + "\xfd-gone", folder + "\xfe-right"}, prompts,
            nullptr);
        QCOMPARE(request.kind, OpenRequest::Files);
        // The byte has to survive the way into the request and back out unchanged; a replacement
        // character here would mean that another file gets opened.
        QCOMPARE(request.left.ToUtf8(), folder + "\xff-left");
        QCOMPARE(request.right.ToUtf8(), folder + "\xfe-right");
        QCOMPARE(prompts.Texts().size(), 1);
        QVERIFY(prompts.Texts()[0].contains(QStringLiteral("\uFFFD-gone")));
    }

private:
    // Removes the folder and what the tests put in it when the test object goes.
    QTemporaryDir dir_;
    QString previous_;
};

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
