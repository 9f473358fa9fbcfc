#pragma once

#include <functional>

#include <QFileDialog>

// A dialog that asks for a name to save a new file under, for
// WriteFileSafely. The name goes to the writer as chosen, not where a link
// leads, since the writer decides what a link means. A name the writer would
// refuse for what it is (a pipe, a device, a link leading nowhere) is refused
// as soon as it is chosen: before Qt's question whether to replace it, which
// would promise what cannot be done, and with the dialog still open for
// another name. A folder's name still opens the folder.
class SaveFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    // refuse tells the user why a name was refused.
    using RefusalReport = std::function<void(const QString &fileName, const QString &reason)>;

    SaveFileDialog(QWidget *parent, const QString &caption, RefusalReport refuse);

    void accept() override;

private:
    RefusalReport m_refuse;
};
