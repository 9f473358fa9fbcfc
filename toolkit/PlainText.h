#pragma once

class QString;
class QWidget;

// Texts made from names (a maker's or card's name, a caption from a window
// definition) must show exactly the characters they hold. Qt gives a few
// characters a meaning of their own in some places; these helpers take that
// meaning away where a name is put in.

// A menu caption shows "&&" as one "&"; a lone "&" would mark a mnemonic.
// Returns the text with every "&" doubled, for splicing a name into a
// caption whose own "&" marks stay mnemonics.
QString literalMenuText(const QString &text);

// A window title hides "[*]" (the unsaved-changes mark) and shows "[*][*]"
// as "[*]". The first gives what windowTitle() holds for a title that reads
// exactly as given; the second sets it.
QString literalWindowTitle(const QString &title);
void setLiteralWindowTitle(QWidget *window, const QString &title);
