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
    // The question to ask before the existing file is replaced, when Qt's
    // own would not say enough; empty for Qt's.
    using ReplaceQuestion = std::function<QString(const QString &fileName)>;

    SaveFileDialog(QWidget *parent, const QString &caption, RefusalReport refuse);

    // A name chosen without this ending gets it, and the name field shows
    // it: "copy.twinport" becomes "copy.twinport.pdf", rather than a file
    // of another kind being replaced. Qt's default suffix only completes a
    // name that has no ending at all.
    void setRequiredSuffix(const QString &suffix);
    void setReplaceQuestion(ReplaceQuestion question) { m_replaceQuestion = std::move(question); }

    void accept() override;

private:
    // Gives fileName the required suffix where it lacks it, and makes the
    // dialog take that name; false if the dialog would take another.
    bool completeName(QString &fileName);

    RefusalReport m_refuse;
    ReplaceQuestion m_replaceQuestion;
    QString m_requiredSuffix;
};
