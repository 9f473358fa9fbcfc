#pragma once

class QByteArray;
class QString;

// Writes bytes to fileName so that a reader finds either the earlier file
// whole or the new one whole, never a half-written one, also after a crash
// or a full disk: the bytes go to a new file beside the target, reach the
// disk, and only then take the target's name, and the folder's new entry is
// synced too.
//
// Returns false on failure, leaves whatever was at fileName untouched, and
// sets error to the reason of the step that failed, as a short fragment such
// as "No space left on device", for the caller to put into its own sentence.
// Only when the last step, syncing the folder, fails is the new file already
// in place; it is reported all the same, as a crash could still lose it.
//
// What the name may be:
// - nothing yet: a new file, with the permissions the umask gives;
// - a regular file: replaced, keeping its permission bits, its owner and
//   group where this process may set them (otherwise its group where it
//   may, and without set-user-ID and set-group-ID bits), and the extended
//   attributes it may set (access control lists and security labels among
//   them). File capabilities are dropped, as writing into the file would
//   drop them. Other hard links to the file keep the earlier content. A
//   read-only file is refused where this process could not write into it
//   ("Permission denied"), as writing in place would be.
// - a symbolic link to a regular file: the file it leads to is replaced, in
//   its own folder, as text editors do, and the link stays a link;
// - anything else (a folder, a pipe, a device, a socket, a link to one of
//   them, or a link that leads nowhere) is refused and left alone;
// - a name as Qt shows a file whose name is not valid UTF-8 is refused
//   (NamesFileNotInUtf8): written as given, it would make another file.
bool WriteFileSafely(const QString &fileName, const QByteArray &bytes, QString &error);

// Why WriteFileSafely would refuse the name for what it is, before anything
// is written: a folder ("This is a folder, not a file"), a pipe, device or
// socket or a link to one ("Not a regular file"), a link that leads nowhere
// ("Link to a missing file"), a name shown for one that is not valid UTF-8.
// Empty for anything else, a name not in use included. For a file dialog to
// refuse such a name before it asks whether to replace it.
QString RefusedTarget(const QString &fileName);

// A folder to propose for saving a new file: the user's documents folder,
// else the home folder, where they exist and this process may create files
// in them, else the current folder. The first two are only taken from a
// HOME that names such a folder: for a HOME that is unset or empty Qt would
// stand in the root folder, and for a missing one propose a folder that is
// not there.
QString DefaultSaveFolder();
