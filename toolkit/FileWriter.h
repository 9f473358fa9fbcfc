#pragma once

class QByteArray;
class QString;

// Writes bytes to fileName so that a reader finds either the earlier file
// whole or the new one whole, never a half-written one, also after a crash
// or a full disk. Returns false on failure, leaves whatever was at fileName
// untouched, and sets error to the reason of the step that failed, as a
// short fragment such as "No space left on device", for the caller to put
// into its own sentence.
bool WriteFileSafely(const QString &fileName, const QByteArray &bytes, QString &error);
