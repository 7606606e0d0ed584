// File-system utilities over String paths: path text, tests and attributes,
// creating and deleting, well-known folders, the installation folder and error
// texts.  Paths are POSIX paths with "/" as separator, converted back to
// their bytes for the system calls (String::ToUtf8, lossless for names that
// are not valid UTF-8).
//
// Every function may be called from any thread.  None throws; failures are
// answered as false, -1 or an empty text, and the operations that change the
// disk (not the tests) also write a warning naming the path and the reason.
//
// Temporary files and folders ("lmx-NNNNN.tmp"): rare/TempFile.h.
#pragma once

#include "rare/String.h"
#include "rare/TempFile.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace rare {

constexpr char16_t PathSeparator = u'/';

// ---- Path text (pure text, no disk access) ----

// The path without trailing separators; a path made only of separators
// becomes "/".
String StripSeparators(const String &path);
// StripSeparators (folder), a separator unless it already ends with one, then
// name.  An empty folder gives name unchanged (never a path at the root).
String JoinPath(const String &folder, const String &name);
// The text of StripSeparators (path) before its last separator; "/" for an
// entry of the root ("/a"); empty when there is no separator.
String ParentFolder(const String &path);
// The text after the last separator; the whole text when there is none.
String LastComponent(const String &path);
// The absolute form of path, made lexically: a relative path is joined to the
// current folder, then "." and ".." components and repeated separators are
// folded.  Symbolic links are not resolved and the path need not exist.  When
// the current folder cannot be read, a relative path is answered unchanged.
String FullPath(const String &path);
// The process's current folder, or empty.
String CurrentFolder();
// The current folder at start-up.  The first call captures it: call
// CaptureStartFolder early in main, before any thread or folder change.
String StartFolder();
void CaptureStartFolder();
// A "file://" URL for an absolute path, with every byte of the path outside
// the unreserved set and "/" percent-encoded, so the URL names the very file
// even where its name is not valid UTF-8.
String FileUrl(const String &path);
// The absolute folders of a colon-separated search list (PATH, XDG_DATA_DIRS),
// in order.  Empty and relative entries are skipped: they would name the
// current folder, which is never searched.
std::vector<String> SearchPathFolders(std::string_view list);

// ---- Tests and attributes (an empty path answers false, or -1) ----

// Any kind of entry exists at path, a dangling symbolic link included.
bool PathExists(const String &path);
// path is (or links to) an existing regular file.
bool FileExists(const String &path);
// path is (or links to) an existing folder.
bool FolderExists(const String &path);
// path itself is a symbolic link (not followed).
bool IsSymbolicLink(const String &path);
// path cannot be opened for writing by this user (also true when it does not
// exist, and for an empty path).  For a folder: entries cannot be created in
// it.  Note that root can write almost anything.
bool IsReadOnly(const String &path);
// on: clears every write permission bit; off: sets the owner's write bit
// (group and others are never given write permission here).  Answers success.
bool SetReadOnly(const String &path, bool on);
// The hidden attribute of this platform: the last component begins with "."
// ("." and ".." themselves are not hidden).  Pure text.
bool IsHiddenName(const String &name);
// Size in bytes of the regular file at path (links followed); -1 when it is
// not a regular file or cannot be opened for reading.
std::int64_t FileSize(const String &path);

// What one stat call tells about an entry.
struct FileInfo
{
    bool isFolder = false;
    bool isFile = false;              // a regular file
    bool isSymbolicLink = false;      // only when the link itself was asked about
    bool isReadOnly = false;          // cannot be written by this user
    bool isHidden = false;            // IsHiddenName of the last component
    std::int64_t size = 0;            // bytes; 0 for anything but a regular file
    std::int64_t modifiedSeconds = 0; // modification time, seconds since 1970
    long modifiedNanoseconds = 0;     // and the part of a second
};
// Fills `info` for path; followLinks false describes a symbolic link itself.
// Answers false (info untouched) when the entry does not exist.
bool GetFileInfo(const String &path, FileInfo &info, bool followLinks = true);
// Modification time in whole seconds since 1970 (links followed), or -1.
std::int64_t ModificationTime(const String &path);
// Sets the modification (and access) time of path, links followed.
bool SetModificationTime(const String &path, std::int64_t seconds, long nanoseconds = 0);

// The name under which a child of this process (run as the same user) opens
// the file that `fd` has open here: /proc/PID/fd/N, which opens that very
// file afresh (an offset of its own) whatever has become of its path since,
// even a path too long for the kernel.
String DescriptorPath(int fd);

// ---- Creating and deleting ----

// Creates the folder and every missing parent; an existing folder is success,
// an existing entry of another kind is failure.  False for an empty path.
bool MakeFolders(const String &path);
// Removes a file, a symbolic link (never its target) or another non-folder
// entry.  A read-only file needs no change of its own: on this platform the
// right to remove an entry is the right to write its folder.
bool DeleteFile(const String &path);
// Removes a folder with everything inside.  Never follows a symbolic link: a
// link inside (or path itself being a link) is removed as a link and its
// target is left alone.  Read-only entries are removed; a folder that is not
// writable or searchable by its owner is made so first.  Goes on after a
// failed deletion and answers success only when everything was removed.
// `removed`, when given, is called after every entry taken away (the folder
// itself last); its false stops the removal there, which then fails.
using RemovalProgress = std::function<bool()>;
bool DeleteTree(const String &path, const RemovalProgress &removed = {});
// DeleteTree for a folder, DeleteFile for any other entry (a link to a folder
// is an entry, removed as a link); false when nothing exists at path.
// Always permanent (the trash is a service of the windows).
bool RemovePath(const String &path, const RemovalProgress &removed = {});

// ---- Well-known places ----

enum class SpecialFolderKind {
    UserAppData = 0,     // $XDG_DATA_HOME, else ~/.local/share
    UserDesktop = 1,     // XDG_DESKTOP_DIR of ~/.config/user-dirs.dirs, else ~/Desktop
    UserDocuments = 2,   // XDG_DOCUMENTS_DIR, else ~/Documents
    CommonAppData = 3,   // first folder of $XDG_DATA_DIRS, else /usr/local/share
    CommonDesktop = 4,   // none on this platform
    CommonDocuments = 5, // none on this platform
    Temp = 6,            // $TMPDIR when it is an absolute folder, else /tmp
    SystemRoot = 7,      // none on this platform
    SystemFolder = 8,    // none on this platform
};
// The folder of that kind when it exists; otherwise, with fallback, the home
// folder ($HOME, else the password database), else "/"; without fallback,
// an empty text.
String SpecialFolder(SpecialFolderKind kind, bool fallback);
// The system's temporary folder: SpecialFolder (Temp, true).
String TempFolder();

// The installation folder as the settings store knows it (its InstallDir), or
// empty.  The settings layer installs one at start-up; until then (and in
// tests) there is none.  Called from any thread; must not call InstallFile.
using InstallDirProvider = std::function<String()>;
void SetInstallDirProvider(InstallDirProvider provider);
// Where an installed program keeps its installation folder, relative to the
// executable's folder: "../share/lorrimax" for bin/lorrimax.  Empty (the
// default) means the executable's own folder, as in a build tree.  Relative,
// so that a whole installed tree moved elsewhere still finds its files.
// Start-up sets it once, before other threads ask.
void SetInstalledLayout(const String &folderFromExecutable);
// The path of `name` in the installation folder: the provider's InstallDir
// when that folder exists (a relative InstallDir is ignored, with a warning
// once per text), else the installed layout's folder beside the running
// executable when it exists, else the executable's own folder, else the
// start-up folder; empty when none exists.  The file itself need not exist.
String InstallFile(const String &name);
// The folder of the running executable (/proc/self/exe), or empty.
String ExecutableFolder();

// When path is a symbolic link, the absolute path of its final target (links
// followed all the way); otherwise, or when the target cannot be resolved,
// path unchanged.  (A symbolic link plays the part of a shortcut here.)
String ResolveShortcut(const String &path);

// ---- Errors ----

// The C library's text for an error number.
String ErrorText(int errorNumber);
// "errno     : <number> - <text>" for the calling thread's errno.  (There is no
// second error channel on this platform.)
String ErrorReport();

} // namespace rare
