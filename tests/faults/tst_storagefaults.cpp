// SPDX-License-Identifier: GPL-3.0-or-later
#include "faultsupport.h"
#include "fuzz/schedulereference.h"
#include "model/usererror.h"
#include "storage/fileerror.h"
#include "storage/ownfiles.h"
#include "storage/schedulefile.h"
#include "storage/settingsfile.h"
#include "support/fakes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace zlv;

namespace {

// Which of the two file kinds a row saves. Both go through save(), but a failed settings save is
// expected to say "Unable to write to ", so rows that expect a failure choose the text by target.
enum class Target { Schedule, Settings };
// Two ways for a write to run out of room: the folder sits on a filesystem with nothing left, or
// the process may not make a file larger than its RLIMIT_FSIZE.
enum class Limit { FullFilesystem, FileSizeLimit };

// Puts the same text in each value, so the size of the schedule written follows from the length of
// that one text.
ScheduleValues filled(const QString &text)
{
    ScheduleValues values;
    values.fill(text);
    return values;
}

// A save the size of a usual file, small enough to pass through a write buffer,
// or a long one that is written straight through.
enum class Content { Short, Long };

// The two contents differ in letter as well as in length: 4 times 'b' against 400 times 'a' in
// each schedule value, 10 against 50'000 in the one settings key. A file that mixes old and new
// bytes therefore equals neither. Errors pass through to the caller, which is what expectFailure()
// relies on.
void save(Target target, const QString &path, Content content)
{
    const bool isShort = content == Content::Short;
    if (target == Target::Schedule)
        schedulefile::write(path, filled(QString(isShort ? 4 : 400, isShort ? u'b' : u'a')));
    else
        SettingsFile(path).WriteString(
            u"options"_s, u"fname"_s, QString(isShort ? 10 : 50'000, isShort ? u'b' : u'a'));
}

// Returns a marker instead of an empty array when the file cannot be opened, so a missing file
// never compares equal to an empty one. Tests may compare two results even when no file exists:
// the marker before and after means there is still none.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The bytes the process has read so far, as the kernel counts them.
qint64 bytesReadSoFar()
{
    // Returns -1 when the count cannot be had, which the caller turns into a skip. The counter
    // belongs to the whole process, so only the difference of two calls means something, and that
    // difference includes a little for reading this very file.
    QFile io(u"/proc/self/io"_s);
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    // The line looks like "rchar: 12345"; mid(6) drops the six characters of "rchar:" and
    // trimmed() the space. The rchar counter covers what read calls return, cached data included,
    // so a file just written still counts when it is read.
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// The names in a folder; what a failed save leaves behind shows up here.
QStringList entriesOf(const QString &dir)
{
    // Hidden is needed to see leftovers whose names begin with a dot, and System to see FIFOs and
    // dangling links, which QDir leaves out otherwise.
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
}

// Runs the operation and returns an empty string when it threw a UserError whose message contains
// mustName. Otherwise it returns a sentence saying what went wrong, ready to be the result of a
// check run in a child. Exceptions of another type are not caught here.
QString expectFailure(const std::function<void()> &operation, const QString &mustName, const char *what)
{
    try {
        operation();
    } catch (const UserError &e) {
        return e.message().contains(mustName) ? QString()
                                              : QStringLiteral("%1: the error \"%2\" does not name %3")
                                                    .arg(QLatin1String(what), e.message(), mustName);
    }
    // Reached only when the operation returned normally, which is itself the failure.
    return QStringLiteral("%1 did not fail").arg(QLatin1String(what));
}

} // namespace

// Lets QTest::addColumn and QFETCH carry the enum. The macro has to stand at global scope, hence
// after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(Limit)

class StorageFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: it runs the one ending in _data first to fill the table,
    // then the test once for each row. Renaming one of a pair without the other breaks the link.
    void notARegularFile_failsClearlyWithoutHanging_data();
    void notARegularFile_failsClearlyWithoutHanging();
    void unreadableFile_failsClearly();
    void readOnlyByPermissionBits_andModeKept_data();
    void readOnlyByPermissionBits_andModeKept();
    void fileInFolderThatRefusesNewFiles_data();
    void fileInFolderThatRefusesNewFiles();
    void failure_givesReasonInRussian_data();
    void failure_givesReasonInRussian();
    void saveThatRunsOutOfSpace_keepsPreviousFile_data();
    void saveThatRunsOutOfSpace_keepsPreviousFile();
    void killedSave_leavesOldOrNewFile_data();
    void killedSave_leavesOldOrNewFile();
    void bigFile_readsOnlyTheFirstLines_orIsRefusedUnread_data();
    void bigFile_readsOnlyTheFirstLines_orIsRefusedUnread();
    void garbage_readsWhatTheLinesHold_data();
    void garbage_readsWhatTheLinesHold();
    void linkInSharedFolder_followedAsTheSystemWould_data();
    void linkInSharedFolder_followedAsTheSystemWould();
};

// The names refer to objects that the test itself creates afresh for each row, except for
// /dev/zero, which is an absolute path and used as it is.
void StorageFaultsTest::notARegularFile_failsClearlyWithoutHanging_data()
{
    QTest::addColumn<QString>("name"); // in the sandbox, or absolute
    QTest::addColumn<bool>("tryWrites"); // a device is never written to, even by mistake

    QTest::newRow("folder") << u"folder"_s << true;
    QTest::newRow("FIFO") << u"pipe.zlv"_s << true;
    QTest::newRow("link to a FIFO") << u"pipe-link.zlv"_s << true;
    QTest::newRow("link to a folder") << u"folder-link.zlv"_s << true;
    QTest::newRow("device /dev/zero") << u"/dev/zero"_s << false;
    QTest::newRow("link to /dev/zero") << u"zero-link.zlv"_s << false;
    // No writes here, because a save through the link could create the file it points to, and the
    // test checks at the end that "gone" does not exist.
    QTest::newRow("dangling link") << u"dangling.zlv"_s << false;
    // Here "plain" is a regular file used as if it were a folder, so the path can be neither
    // opened nor created.
    QTest::newRow("below a regular file") << u"plain/s.zlv"_s << true;
}

// Tries up to four operations on one path, in a fixed order, and stops at the first that
// misbehaves. Reading a schedule must throw an error naming the path, reading a setting must
// quietly give the default, and both schedule writes and the settings write must throw. Afterwards
// the objects in the sandbox must be what they were.
void StorageFaultsTest::notARegularFile_failsClearlyWithoutHanging()
{
    QFETCH(QString, name);
    QFETCH(bool, tryWrites);
    test::Sandbox box;
    QVERIFY(QDir(box.path(QString())).mkpath(u"folder"_s));
    box.write(u"folder/inside"_s, "kept");
    box.write(u"plain"_s, "kept");
    // Nothing ever opens the other end of this pipe, so a plain blocking open for reading would
    // wait for good.
    QCOMPARE(mkfifo(QFile::encodeName(box.path(u"pipe.zlv"_s)).constData(), 0600), 0);
    QVERIFY(QFile::link(box.path(u"pipe.zlv"_s), box.path(u"pipe-link.zlv"_s)));
    QVERIFY(QFile::link(box.path(u"folder"_s), box.path(u"folder-link.zlv"_s)));
    QVERIFY(QFile::link(u"/dev/zero"_s, box.path(u"zero-link.zlv"_s)));
    QVERIFY(QFile::link(box.path(u"gone"_s), box.path(u"dangling.zlv"_s)));
    const QString path = QDir::isAbsolutePath(name) ? name : box.path(name);

    // In a child, so that a reader blocked on the FIFO or lost in the device fails
    // the test instead of hanging it.
    const auto check = [&]() -> QString {
        QString failure = expectFailure([&] { schedulefile::read(path); }, path, "reading");
        // A settings read has no error to show: an unusable file counts as one without the key, so
        // the default "none" must come back.
        if (failure.isEmpty()
            && SettingsFile(path).ReadString(u"options"_s, u"par"_s, u"none"_s) != u"none"_s)
            failure = u"settings read from it"_s;
        if (failure.isEmpty() && tryWrites)
            failure = expectFailure([&] { schedulefile::write(path, filled(u"x"_s)); }, path, "writing");
        if (failure.isEmpty() && tryWrites)
            failure = expectFailure([&] { schedulefile::createEmpty(path); }, path, "emptying");
        if (failure.isEmpty() && tryWrites)
            failure = expectFailure([&] { SettingsFile(path).WriteString(u"options"_s, u"par"_s, u"6"_s); },
                u"Unable to write to "_s + path, "writing settings");
        return failure;
    };
    ZLV_VERIFY_IN_CHILD(check, 10'000);

    QCOMPARE(box.read(u"folder/inside"_s), QByteArray("kept"));
    QCOMPARE(box.read(u"plain"_s), QByteArray("kept"));
    // lstat looks at the name itself. If a save had put a regular file in the pipe's place, the
    // mode would no longer be that of a FIFO.
    struct stat st;
    QCOMPARE(lstat(QFile::encodeName(box.path(u"pipe.zlv"_s)).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    // Neither reading the dangling link nor anything else in the row may have created its target,
    // and the link itself must still be a link.
    QVERIFY(!QFile::exists(box.path(u"gone"_s)));
    QVERIFY(QFileInfo(box.path(u"dangling.zlv"_s)).isSymLink());
}

void StorageFaultsTest::unreadableFile_failsClearly()
{
    // Root reads any file, so the read is made as a user without rights to it.
    test::Sandbox box;
    const QByteArray contents = test::numberedScheduleFile();
    box.write(u"locked.zlv"_s, contents);
    const QString path = box.path(u"locked.zlv"_s);
    // Write permission for the owner and nothing else, so that the other user has no right to
    // read. Line by line the contents are kept for the comparison at the end.
    QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    // Group and others get the execute bit on the folder, so the other user can pass through it.
    // Without that the refusal would come from the folder and the file's own permissions would go
    // untested.
    QVERIFY(QFile::setPermissions(box.path(QString()),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));

    const auto check = [&]() -> QString {
        test::becomeUserWithoutRights();
        return expectFailure([&] { schedulefile::read(path); }, path, "reading");
    };
    ZLV_VERIFY_IN_CHILD(check, 10'000);
    // The test may run without root rights, and then it could not read its own file back until the
    // read bit is restored.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(readFile(path), contents);
}

struct Mode
{
    mode_t permissions = 0;
    uid_t owner = 0;
};

// Follows links, as stat does. A failed call gives all bits set in both fields, which matches no
// expected permissions, so a vanished file fails the comparison. The mask 07777 keeps the
// permission, setuid, setgid and sticky bits and drops the file type.
Mode modeOf(const QString &path)
{
    struct stat st
    { };
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return {mode_t(-1), uid_t(-1)};
    return {st.st_mode & 07777, st.st_uid};
}

void StorageFaultsTest::readOnlyByPermissionBits_andModeKept_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("asUser"); // else as the test runs, root on CI

    QTest::newRow("schedule, as the test runs") << Target::Schedule << false;
    QTest::newRow("settings, as the test runs") << Target::Settings << false;
    QTest::newRow("schedule, as another user") << Target::Schedule << true;
    QTest::newRow("settings, as another user") << Target::Settings << true;
}

void StorageFaultsTest::readOnlyByPermissionBits_andModeKept()
{
    // A file marked read-only is refused whoever saves, root included; a file
    // saved keeps its permissions and its owner.
    QFETCH(Target, target);
    // Handing files to another owner takes root rights, so without them the rows for another user
    // are skipped and the remaining rows use the test's own user.
    QFETCH(bool, asUser);
    constexpr uid_t kNobody = 65534;
    const bool root = geteuid() == 0;
    if (asUser && !root)
        QSKIP("only root can hand the test's folder to another user");
    test::Sandbox box;
    QVERIFY(QDir(box.path(QString())).mkpath(u"own"_s));
    const QString dir = box.path(u"own"_s);
    const uid_t owner = asUser ? kNobody : getuid();
    struct File
    {
        const char16_t *name;
        mode_t permissions;
        uid_t owner;
    };
    // "readonly" must stay the first entry: the check expects its save to fail and then takes
    // files.mid(1) as the ones that must be saved.
    QList<File> files {{u"readonly", 0444, owner}, {u"kept", 0640, owner}};
    // Only root can be asked to save a file that belongs to someone else. The owner must still be
    // that user afterwards, which would not hold if the save simply left a new file of root's in
    // its place.
    if (root && !asUser)
        files.append({u"theirs", 0604, kNobody}); // root saves a user's file
    QMap<QString, QByteArray> before;
    for (const File &file : files) {
        const QString path = dir + u'/' + QString::fromUtf16(file.name);
        // The long content goes in while the file is still writable; the owner and the permissions
        // are changed only afterwards, since a file already at 0444 would be refused here too.
        save(target, path, Content::Long);
        before[path] = readFile(path);
        QCOMPARE(chown(QFile::encodeName(path).constData(), file.owner,
                     file.owner == kNobody ? kNobody : getgid()),
            0);
        QCOMPARE(chmod(QFile::encodeName(path).constData(), file.permissions), 0);
    }
    // The folder goes to the other user, so a save may create files in it. The sandbox around it
    // gets 0711, which lets that user pass through without listing it.
    if (asUser) {
        QCOMPARE(chown(QFile::encodeName(dir).constData(), kNobody, kNobody), 0);
        QCOMPARE(chmod(QFile::encodeName(box.path(QString())).constData(), 0711), 0);
    }

    const auto check = [&]() -> QString {
        if (asUser)
            test::becomeUserWithoutRights();
        // The two targets word the refusal differently: the settings error is checked for its
        // opening words, the schedule error for its reason.
        QString failure = expectFailure([&] { save(target, dir + u"/readonly"_s, Content::Short); },
            target == Target::Settings ? u"Unable to write to "_s : u"файл защищён от записи"_s,
            "saving over a read-only file");
        for (const File &file : files.mid(1)) {
            if (!failure.isEmpty())
                break;
            try {
                save(target, dir + u'/' + QString::fromUtf16(file.name), Content::Short);
            } catch (const UserError &e) {
                failure = e.message();
            }
        }
        return failure;
    };
    ZLV_VERIFY_IN_CHILD(check, 10'000);

    QCOMPARE(readFile(dir + u"/readonly"_s), before[dir + u"/readonly"_s]);
    for (const File &file : files) {
        const QString path = dir + u'/' + QString::fromUtf16(file.name);
        const Mode mode = modeOf(path);
        QCOMPARE(mode.permissions, file.permissions);
        QCOMPARE(mode.owner, file.owner);
        // The long content was replaced by the short one in each file but the read-only one, so
        // equal bytes would mean that a save reported success without writing.
        if (file.permissions != 0444)
            QVERIFY2(readFile(path) != before[path], qPrintable(path));
    }
    // As many entries as files: no save, refused or successful, left a helper file behind.
    QCOMPARE(entriesOf(dir).size(), files.size());
}

// The state of the file before the folder is closed to new files. Only Writable lets the save
// succeed, since the file can then be written without creating another beside it.
enum class Existing { Writable, Missing, ReadOnly };
Q_DECLARE_METATYPE(Existing)

void StorageFaultsTest::fileInFolderThatRefusesNewFiles_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<Existing>("existing");

    QTest::newRow("schedule, writable file: saved in place") << Target::Schedule << Existing::Writable;
    QTest::newRow("schedule, no file yet: refused") << Target::Schedule << Existing::Missing;
    QTest::newRow("schedule, read-only file: refused") << Target::Schedule << Existing::ReadOnly;
    QTest::newRow("settings, writable file: saved in place") << Target::Settings << Existing::Writable;
    QTest::newRow("settings, no file yet: refused") << Target::Settings << Existing::Missing;
    QTest::newRow("settings, read-only file: refused") << Target::Settings << Existing::ReadOnly;
}

void StorageFaultsTest::fileInFolderThatRefusesNewFiles()
{
    // A shared folder the user may not write, holding a file the user may
    // write. Root writes anywhere, so the save is made as a user without rights.
    QFETCH(Target, target);
    QFETCH(Existing, existing);
    test::Sandbox box;
    const QString name = target == Target::Schedule ? u"s.zlv"_s : u"zlv1.ini"_s;

    // What a short save over a long file gives in an ordinary folder.
    QVERIFY(QDir(box.path(QString())).mkpath(u"ordinary"_s));
    // Makes the expected bytes with the same two saves where nothing stands in the way. The
    // restricted save must give exactly these, so no tail of the long content may remain after the
    // shorter one.
    save(target, box.path(u"ordinary/"_s + name), Content::Long);
    save(target, box.path(u"ordinary/"_s + name), Content::Short);
    const QByteArray saved = readFile(box.path(u"ordinary/"_s + name));

    QVERIFY(QDir(box.path(QString())).mkpath(u"shared"_s));
    const QString dir = box.path(u"shared"_s);
    const QString path = dir + u'/' + name;
    // The file has to be created and given its permissions before the folder goes to 0555; after
    // that a test without root rights could not create it.
    if (existing != Existing::Missing) {
        save(target, path, Content::Long);
        QCOMPARE(chmod(QFile::encodeName(path).constData(), existing == Existing::Writable ? 0666 : 0444), 0);
    }
    // With no file yet this holds the "<unreadable>" marker, and the comparison after the refused
    // save then proves that none was created.
    const QByteArray previous = readFile(path);
    const QStringList before = entriesOf(dir);
    QCOMPARE(chmod(QFile::encodeName(dir).constData(), 0555), 0);
    // Runs on each way out, a failed QCOMPARE included. Entries of a 0555 folder cannot be deleted
    // by a user without root rights, so the folder must be writable again before the sandbox goes.
    const auto reopen = qScopeGuard([&] { chmod(QFile::encodeName(dir).constData(), 0755); });
    QCOMPARE(chmod(QFile::encodeName(box.path(QString())).constData(), 0711), 0);

    const auto check = [&]() -> QString {
        test::becomeUserWithoutRights();
        // Two conditions without which the result would mean nothing: the user must be able to
        // enter the folder, and must really be refused when writing to it. If either does not
        // hold, the row is skipped and not failed.
        if (access(QFile::encodeName(dir).constData(), X_OK) != 0)
            test::skip(u"the user cannot reach the test's folder"_s);
        if (access(QFile::encodeName(dir).constData(), W_OK) == 0)
            test::skip(u"the user may write the folder whatever its permissions say"_s);
        if (existing != Existing::Writable)
            return expectFailure([&] { save(target, path, Content::Short); },
                target == Target::Settings ? u"Unable to write to "_s + path : path, "the save");
        save(target, path, Content::Short);
        return QString();
    };
    ZLV_VERIFY_IN_CHILD(check, 10'000);

    QCOMPARE(entriesOf(dir), before);
    QCOMPARE(readFile(path), existing == Existing::Writable ? saved : previous);
    if (existing == Existing::Writable) {
        // The same file, written in place: its owner and permissions stay.
        struct stat st;
        // The owner is compared with the test's own user, not with the one who saved. When root
        // runs the test, a file created anew by the other user would show up here.
        QCOMPARE(stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0666));
        QCOMPARE(st.st_uid, getuid());
    }
}

// What stands in the way of a read or a save in failure_givesReasonInRussian.
enum class Obstacle {
    MissingFile,
    MissingFolder,
    Folder,
    Device,
    BelowRegularFile,
    UnreadableFile, // as a user without rights
    ReadOnlyFile, // as a user without rights
    FolderRefusingNewFiles, // as a user without rights
    ReadOnlyMount,
    FullFilesystem,
    FileSizeLimit,
    LinkLoop,
};
Q_DECLARE_METATYPE(Obstacle)

void StorageFaultsTest::failure_givesReasonInRussian_data()
{
    // Each row pairs an obstacle with a direction, read or save, and the exact reason the message
    // must end with. Folder is tried both ways and must give the same reason.
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<bool>("save"); // else a read
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing file") << Obstacle::MissingFile << false << u"файл не найден"_s;
    QTest::newRow("missing folder") << Obstacle::MissingFolder << true << u"папка не найдена"_s;
    QTest::newRow("folder, read") << Obstacle::Folder << false << u"это папка, а не файл"_s;
    QTest::newRow("folder, save") << Obstacle::Folder << true << u"это папка, а не файл"_s;
    QTest::newRow("device") << Obstacle::Device << false << u"это устройство или канал, а не файл"_s;
    QTest::newRow("below a regular file")
        << Obstacle::BelowRegularFile << true << u"часть пути к файлу — не папка"_s;
    QTest::newRow("no access to the file") << Obstacle::UnreadableFile << false << u"нет доступа к файлу"_s;
    QTest::newRow("read-only file") << Obstacle::ReadOnlyFile << true << u"файл защищён от записи"_s;
    QTest::newRow("new file in a folder without access")
        << Obstacle::FolderRefusingNewFiles << true << u"нет доступа к папке"_s;
    QTest::newRow("read-only file system")
        << Obstacle::ReadOnlyMount << true << u"диск доступен только для чтения"_s;
    QTest::newRow("full disk") << Obstacle::FullFilesystem << true << u"на диске нет места"_s;
    QTest::newRow("file size limit") << Obstacle::FileSizeLimit << true
                                     << u"файл больше, чем позволяет система"_s;
    // A cause without wording of its own shows the system's text. It is taken from strerror at run
    // time because that text depends on the system and its locale.
    QTest::newRow("other cause: the system's words")
        << Obstacle::LinkLoop << false
        << u"системная ошибка (%1)"_s.arg(QString::fromLocal8Bit(strerror(ELOOP)));
}

// Builds the obstacle, then compares the whole message, path and reason included, with the
// expected one. Obstacles made of files are set up here, while mounts, limits and the change of
// user happen in the child, so that they do not affect the rows that follow.
void StorageFaultsTest::failure_givesReasonInRussian()
{
    QFETCH(Obstacle, obstacle);
    // This name hides the save() function above, so the check below calls schedulefile directly.
    QFETCH(bool, save);
    QFETCH(QString, reason);
    test::Sandbox box;
    QVERIFY(QDir(box.path(QString())).mkpath(u"dir"_s));
    const QString dir = box.path(u"dir"_s);
    // The default path names a file that does not exist in an existing folder. MissingFile needs
    // no more than that; the mounts, the size limit and the folder refusing new files also start
    // from it.
    QString path = dir + u"/s.zlv"_s;
    switch (obstacle) {
    case Obstacle::MissingFolder:
        path = dir + u"/gone/s.zlv"_s;
        break;
    case Obstacle::Folder:
        QVERIFY(QDir(dir).mkdir(u"s.zlv"_s));
        break;
    case Obstacle::Device:
        path = u"/dev/null"_s;
        break;
    case Obstacle::BelowRegularFile:
        box.write(u"dir/plain"_s, "x");
        path = dir + u"/plain/s.zlv"_s;
        break;
    case Obstacle::UnreadableFile:
    case Obstacle::ReadOnlyFile:
        box.write(u"dir/s.zlv"_s, "kept");
        // 0200 gives the other user nothing, so the read fails; 0444 lets that user read but not
        // write.
        QCOMPARE(
            chmod(QFile::encodeName(path).constData(), obstacle == Obstacle::UnreadableFile ? 0200 : 0444),
            0);
        break;
    case Obstacle::LinkLoop:
        // A link that points to itself: resolving it never ends, and the system gives up with
        // ELOOP.
        QVERIFY(QFile::link(path, path));
        break;
    default:
        break;
    }
    const bool asUser = obstacle == Obstacle::UnreadableFile || obstacle == Obstacle::ReadOnlyFile
        || obstacle == Obstacle::FolderRefusingNewFiles;
    if (asUser) {
        QCOMPARE(chmod(QFile::encodeName(dir).constData(),
                     obstacle == Obstacle::FolderRefusingNewFiles ? 0555 : 0755),
            0);
        QCOMPARE(chmod(QFile::encodeName(box.path(QString())).constData(), 0711), 0);
    }
    const auto reopen = qScopeGuard([&] { chmod(QFile::encodeName(dir).constData(), 0755); });

    const auto check = [&]() -> QString {
        if (asUser)
            test::becomeUserWithoutRights();
        if (obstacle == Obstacle::ReadOnlyMount)
            test::mountReadOnly(dir);
        if (obstacle == Obstacle::FullFilesystem)
            test::mountFullFilesystem(dir);
        if (obstacle == Obstacle::FileSizeLimit) {
            // By default SIGXFSZ ends the process when a write crosses the limit. With the signal
            // ignored, the write fails with EFBIG instead and the program gets to report it.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit small {100, RLIM_INFINITY};
            if (setrlimit(RLIMIT_FSIZE, &small) != 0)
                test::skip(u"the file size limit cannot be set"_s);
        }
        // The path appears between the quotation marks exactly as it was passed in, so the
        // comparison also fails when the message names some other file, such as a helper file.
        const QString expected = (save ? u"Не удалось записать файл «"_s : u"Не удалось открыть файл «"_s)
            + path + u"»: "_s + reason;
        try {
            if (save)
                schedulefile::write(path, filled(u"x"_s));
            else
                schedulefile::read(path);
        } catch (const UserError &e) {
            return e.message() == expected ? QString()
                                           : u"the error is \"%1\", not \"%2\""_s.arg(e.message(), expected);
        }
        return u"nothing failed"_s;
    };
    ZLV_VERIFY_IN_CHILD(check, 10'000);
}

void StorageFaultsTest::saveThatRunsOutOfSpace_keepsPreviousFile_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<Limit>("limit");

    QTest::newRow("schedule, full filesystem") << Target::Schedule << Limit::FullFilesystem;
    QTest::newRow("schedule, file size limit") << Target::Schedule << Limit::FileSizeLimit;
    QTest::newRow("settings, full filesystem") << Target::Settings << Limit::FullFilesystem;
    QTest::newRow("settings, file size limit") << Target::Settings << Limit::FileSizeLimit;
}

// Saves once while there is room, takes the room away, and then expects further saves to fail
// without changing the file or leaving anything beside it. All of it runs in the child, where the
// size limit ends with the process.
void StorageFaultsTest::saveThatRunsOutOfSpace_keepsPreviousFile()
{
    QFETCH(Target, target);
    QFETCH(Limit, limit);
    test::Sandbox box;
    QVERIFY(QDir(box.path(QString())).mkpath(u"disk"_s));
    const QString dir = box.path(u"disk"_s);
    const QString path = dir + (target == Target::Schedule ? u"/s.zlv"_s : u"/zlv1.ini"_s);

    const auto check = [&]() -> QString {
        save(target, path, Content::Short);
        if (limit == Limit::FullFilesystem) {
            test::mountFullFilesystem(dir);
        } else {
            std::signal(SIGXFSZ, SIG_IGN);
            // The limit lies 1000 bytes above the present file. The long content is far beyond it:
            // for settings, a value of 50'000 characters against one of 10.
            const rlimit small {static_cast<rlim_t>(QFileInfo(path).size() + 1000), RLIM_INFINITY};
            if (setrlimit(RLIMIT_FSIZE, &small) != 0)
                test::skip(u"the file size limit cannot be set"_s);
        }
        // Both snapshots are taken after the limit is in place, so the saves are judged against
        // the folder as they find it, whatever the mount did to its view.
        const QByteArray previous = readFile(path);
        const QStringList before = entriesOf(dir);

        // Below the size limit a short save would rightly succeed.
        QString failure;
        // The long save goes first. The short one is tried only on the full filesystem, where even
        // a small file finds no room.
        for (Content content : {Content::Long, Content::Short}) {
            if (!failure.isEmpty() || (content == Content::Short && limit == Limit::FileSizeLimit))
                break;
            const char *what = content == Content::Short ? "a short save" : "a long save";
            failure = expectFailure([&] { save(target, path, content); },
                target == Target::Settings ? u"Unable to write to "_s + path : path, what);
            if (failure.isEmpty() && readFile(path) != previous)
                failure = QLatin1String(what) + u" changed the previous file"_s;
            if (failure.isEmpty() && entriesOf(dir) != before)
                failure = QLatin1String(what) + u" left files behind: "_s + entriesOf(dir).join(u", "_s);
        }
        return failure;
    };
    ZLV_VERIFY_IN_CHILD(check, 20'000);
}

void StorageFaultsTest::killedSave_leavesOldOrNewFile_data()
{
    QTest::addColumn<Target>("target");
    QTest::newRow("schedule file") << Target::Schedule;
    QTest::newRow("settings file") << Target::Settings;
}

void StorageFaultsTest::killedSave_leavesOldOrNewFile()
{
    // A child saves the two contents in turn, over and over, and is killed at a
    // random moment; whatever moment that is, the file holds one of them whole.
    QFETCH(Target, target);
    test::Sandbox box;
    const QString path = box.path(target == Target::Schedule ? u"s.zlv"_s : u"zlv1.ini"_s);
    // Takes the short content from a fresh file. It is compared again after several saves in turn,
    // which proves that alternating saves give the same bytes each time; otherwise the comparison
    // after a kill would be meaningless.
    save(target, path, Content::Short);
    const QByteArray second = readFile(path);
    QElapsedTimer clock;
    clock.start();
    constexpr int kCalibrationSaves = 4;
    for (int i = 0; i < kCalibrationSaves; ++i)
        save(target, path, i % 2 == 0 ? Content::Long : Content::Short);
    // Average time of one save, to aim the kills. Four saves in 2 ms give 2'000'000 / 1000 / 4 =
    // 500 microseconds. The floor of 100 keeps the random range from shrinking to nothing on a
    // fast disk.
    const qint64 saveMicroseconds = std::max<qint64>(clock.nsecsElapsed() / 1000 / kCalibrationSaves, 100);
    save(target, path, Content::Long);
    const QByteArray first = readFile(path);
    save(target, path, Content::Short);
    QCOMPARE(readFile(path), second);

    // Drawn anew for each test run and printed when the check fails, so the same sequence of
    // delays can be used again.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int killedMidSave = 0;
    int run = 0;
    // At least 60 runs and at most 400; between those it stops as soon as 20 kills have landed
    // inside a save. With 20 reached at run 35 it still goes on to 60, and with only 5 at run 60
    // it continues.
    for (; run < 400 && (run < 60 || killedMidSave < 20); ++run) {
        int progress[2];
        QCOMPARE(pipe2(progress, O_CLOEXEC), 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        // The child must never return from this block: it would go on as a second copy of the test
        // and destroy the sandbox the parent still uses. It leaves only by the kill or by _exit,
        // which skips the exit handlers inherited from the parent.
        if (child == 0) {
            ::close(progress[0]);
            // 'b' before each save, 'e' after it: the last mark says where the kill landed.
            for (bool isLong = true;; isLong = !isLong) {
                if (::write(progress[1], "b", 1) != 1)
                    _exit(2);
                try {
                    save(target, path, isLong ? Content::Long : Content::Short);
                } catch (...) {
                    _exit(1);
                }
                if (::write(progress[1], "e", 1) != 1)
                    _exit(2);
            }
        }
        ::close(progress[1]);
        // With an average of 500 microseconds the delay lies between 0 and 1499, about three
        // saves, so a kill can hit a long save, a short one or the gap between them. At 0 the
        // child may not have begun.
        usleep(static_cast<useconds_t>(random.bounded(3 * saveMicroseconds)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        QByteArray marks;
        char buffer[4096];
        // Reading starts after the child is gone. The loop ends because the parent closed its own
        // writing end and the child's went with it; with one still open, read would wait for more
        // marks.
        for (ssize_t n; (n = ::read(progress[0], buffer, sizeof buffer)) > 0;)
            marks.append(buffer, n);
        ::close(progress[0]);
        // An ordinary exit means that a save threw (status 1) or a mark could not be written
        // (status 2), so the kill proved nothing.
        QVERIFY2(WIFSIGNALED(status), "the saving child stopped by itself: a save failed");
        // Marks such as "beb" mean one finished save and a kill during the second. Marks ending in
        // 'e', or none at all, mean that no save was under way.
        if (marks.endsWith('b'))
            ++killedMidSave;

        const QByteArray now = readFile(path);
        QVERIFY2(now == first || now == second,
            qPrintable(
                u"run %1 (seed %2): the file holds %3 bytes, neither content whole"_s.arg(run).arg(seed).arg(
                    now.size())));
        // What a killed save left behind is not the user's file; clear it for the next run.
        for (const QString &name : entriesOf(box.path(QString())))
            if (box.path(name) != path)
                QFile::remove(box.path(name));
    }
    // Without a kill inside a save, the runs above would pass without having tested anything.
    QVERIFY2(killedMidSave > 0, qPrintable(u"no kill landed inside a save in %1 runs"_s.arg(run)));
}

void StorageFaultsTest::bigFile_readsOnlyTheFirstLines_orIsRefusedUnread_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error"); // a part of the refusal; empty when the file is read

    using schedulefile::MaxFileSize;
    using schedulefile::MaxValueLength;
    // Four bytes a line, repeated MaxFileSize / 4 times, fill the limit exactly. The file must be
    // accepted at this size and refused with one more byte in the next row.
    const QByteArray shortLines = QByteArray("ab\r\n").repeated(MaxFileSize / 4);
    QTest::newRow("the largest file, of short lines") << shortLines << QString();
    QTest::newRow("a byte larger") << shortLines + 'a' << u"не бывает больше 8 МБ"_s;
    const QByteArray longest(MaxValueLength, 'x');
    QTest::newRow("the longest line") << longest + "\r\n" << QString();
    QTest::newRow("the longest line, ending the file") << longest << QString();
    QTest::newRow("a character longer") << longest + "x\r\n" << u"строка 1 длиннее 1048576 знаков"_s;
    QTest::newRow("a character longer, ending the file") << longest + 'x' << u"строка 1 длиннее"_s;
    // The sixth line is twice the permitted length, and the message must give its number counted
    // from 1. This shows that the count goes on across the short lines before it.
    QTest::newRow("a long line after five short ones")
        << QByteArray("a\n").repeated(5) + longest + longest << u"строка 6 длиннее"_s;
}

void StorageFaultsTest::bigFile_readsOnlyTheFirstLines_orIsRefusedUnread()
{
    // The reader stops after line 222 and never reads on; a file no timetable
    // can be is refused before it is read.
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    // Room for the longest permitted line of 1 MB and some buffering, but far less than the
    // largest file of 8 MB. That row can pass only if the reader stops early.
    constexpr qint64 kMostReadBytes = 3 * 1024 * 1024;
    test::Sandbox box;
    box.write(u"big.zlv"_s, bytes);
    const QString path = box.path(u"big.zlv"_s);
    // The read happens in this process and not in a child, because the counter is that of the
    // process itself.
    const qint64 before = bytesReadSoFar();
    if (before < 0)
        QSKIP("the system does not count the bytes a process reads (/proc/self/io)");

    QString refusal;
    ScheduleValues values;
    try {
        values = schedulefile::read(path);
    } catch (const UserError &e) {
        refusal = e.message();
    }
    const qint64 read = bytesReadSoFar() - before;
    // Checked before the branch on the error, so the bound holds for refused files as well as for
    // accepted ones.
    QVERIFY2(read < kMostReadBytes, qPrintable(u"%1 bytes read"_s.arg(read)));
    if (!error.isEmpty()) {
        QVERIFY2(refusal.contains(error) && refusal.contains(u"«"_s + path + u"»"_s), qPrintable(refusal));
        return;
    }
    QCOMPARE(refusal, QString());
    // The reference reader works on the same bytes in memory, so no expected values need to be
    // written out for each row.
    QCOMPARE(values, test::referenceScheduleRead(bytes));
}

void StorageFaultsTest::garbage_readsWhatTheLinesHold_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // A fixed seed, so the noise is the same in each run and a failure can be repeated.
    QRandomGenerator random(7);
    QByteArray noise(1024 * 1024, Qt::Uninitialized);
    for (char &b : noise)
        b = static_cast<char>(random.bounded(256));
    QTest::newRow("random bytes") << noise;
    // Byte 26 turns up about once in 256 random bytes. With each one replaced by a CR, whatever a
    // reader does at byte 26 cannot keep the later lines from being compared.
    QTest::newRow("random bytes without byte 26") << QByteArray(noise).replace(char(26), "\r");
    QTest::newRow("NUL bytes only") << QByteArray(1024 * 1024, '\0');
    QTest::newRow("CR only") << QByteArray(1024 * 1024, '\r');
    QTest::newRow("LF only") << QByteArray(1024 * 1024, '\n');
    QTest::newRow("byte 26 only") << QByteArray(1024, char(26));
}

void StorageFaultsTest::garbage_readsWhatTheLinesHold()
{
    QFETCH(QByteArray, bytes);
    test::Sandbox box;
    box.write(u"garbage.zlv"_s, bytes);
    const ScheduleValues values = schedulefile::read(box.path(u"garbage.zlv"_s));
    const ScheduleValues expected = test::referenceScheduleRead(bytes);
    // Compared one at a time, so a failure names the first value that differs, counted from 1,
    // instead of printing a megabyte of noise.
    for (int i = 0; i < ScheduleValueCount; ++i)
        QVERIFY2(values[i] == expected[i], qPrintable(u"value %1"_s.arg(i + 1)));
}

void StorageFaultsTest::linkInSharedFolder_followedAsTheSystemWould_data()
{
    QTest::addColumn<mode_t>("folderMode");
    QTest::addColumn<bool>("folderOthers"); // else the test's own
    QTest::addColumn<bool>("linkOthers");
    QTest::addColumn<bool>("behindOwnLink"); // the save names a link of one's own that leads to it
    QTest::addColumn<bool>("refused");

    // The rows follow the Linux rule for protected links. A link is refused only when its folder
    // is both sticky and writable by all, and the link belongs neither to the one following it nor
    // to the folder's owner. Each accepted row breaks one of these conditions: the link's owner
    // matches the folder's or the saver, or the mode lacks the sticky bit (0777) or write access
    // for others (01775).
    QTest::newRow("another user's link in a shared folder")
        << mode_t(01777) << false << true << false << true;
    QTest::newRow("reached through a link of one's own") << mode_t(01777) << false << true << true << true;
    QTest::newRow("the shared folder's owner's link") << mode_t(01777) << true << true << false << false;
    QTest::newRow("one's own link") << mode_t(01777) << false << false << false << false;
    QTest::newRow("a folder writable by all, not sticky") << mode_t(0777) << false << true << false << false;
    QTest::newRow("a sticky folder others may not write") << mode_t(01775) << false << true << false << false;
}

void StorageFaultsTest::linkInSharedFolder_followedAsTheSystemWould()
{
    // A link that another user left in /tmp, leading nowhere yet, into a
    // folder of the saver's: following it would create the file there.
    QFETCH(mode_t, folderMode);
    QFETCH(bool, folderOthers);
    QFETCH(bool, linkOthers);
    QFETCH(bool, behindOwnLink);
    QFETCH(bool, refused);
    constexpr uid_t kNobody = 65534;
    if (geteuid() != 0)
        QSKIP("only root can leave a link owned by another user");
    test::Sandbox box;
    QVERIFY(QDir(box.path(QString())).mkpath(u"shared"_s));
    QVERIFY(QDir(box.path(QString())).mkpath(u"private"_s));
    const QString shared = box.path(u"shared"_s);
    const QString planted = shared + u"/sheet.pdf"_s;
    const QString landing = box.path(u"private/sheet.pdf"_s);
    QVERIFY(QFile::link(landing, planted));
    // lchown changes the link itself. chown would follow it to the landing file, which does not
    // exist yet, and fail.
    QCOMPARE(lchown(QFile::encodeName(planted).constData(), linkOthers ? kNobody : getuid(), getgid()), 0);
    QCOMPARE(chown(QFile::encodeName(shared).constData(), folderOthers ? kNobody : getuid(), getgid()), 0);
    QCOMPARE(chmod(QFile::encodeName(shared).constData(), folderMode), 0);
    // With a link of one's own in front, the save is given a name that is fine by itself. The rule
    // has to be applied to each link on the way, and the problem text must still name the planted
    // link and not the first one.
    QString target = planted;
    if (behindOwnLink) {
        target = box.path(u"mine.pdf"_s);
        QVERIFY(QFile::link(planted, target));
    }

    const QString problem = u"ссылка «%1» в общей папке принадлежит другому пользователю"_s.arg(planted);
    // The check made ahead of a save and the save itself are held to the same verdict: both must
    // name the problem, or neither may object.
    const QString conflict = ownFileConflict(target, box.path(u"zlv.zlv"_s), box.settings);
    QVERIFY2(refused ? conflict.contains(problem) : conflict.isEmpty(), qPrintable(conflict));
    QString failure;
    try {
        schedulefile::write(target, filled(u"x"_s));
    } catch (const UserError &e) {
        failure = e.message();
    }
    if (refused) {
        // The message begins with the path the caller asked for and gives the planted link as the
        // reason; the two differ in the row with a link of one's own.
        QVERIFY2(failure.startsWith(u"Не удалось записать файл «%1»: %2"_s.arg(target, problem)),
            qPrintable(failure));
        QVERIFY(!QFileInfo::exists(landing));
    } else {
        QCOMPARE(failure, QString());
        // The accepted save went through the link and created the file it points to. Together with
        // the last check this shows that the link was followed and not replaced by a regular file.
        QVERIFY(QFileInfo::exists(landing));
    }
    QVERIFY(QFileInfo(planted).isSymLink());
}

// Starts the tests with a QCoreApplication only; nothing here opens a window, so no display is
// needed.
QTEST_GUILESS_MAIN(StorageFaultsTest)
#include "tst_storagefaults.moc"
