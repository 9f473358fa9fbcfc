#pragma once

class QString;

// Qt shows a file name that is not valid UTF-8 with a replacement character
// for each bad byte, and that text, encoded again, names another file: the
// user who picks such a file in a dialog would have another one read or
// written. Whether fileName is such a shown name: no file has the name
// itself, but one in its folder reads as it once its name is decoded.
bool NamesFileNotInUtf8(const QString &fileName);
