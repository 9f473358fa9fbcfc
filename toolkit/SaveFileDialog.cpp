#include "SaveFileDialog.h"

#include <QFileInfo>
#include <QLineEdit>

#include "FileWriter.h"
#include "TApplication.h"

SaveFileDialog::SaveFileDialog(QWidget *parent, const QString &caption, RefusalReport refuse)
    : QFileDialog(parent, caption), m_refuse(std::move(refuse))
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setOption(QFileDialog::DontResolveSymlinks);
}

void SaveFileDialog::setRequiredSuffix(const QString &suffix)
{
    m_requiredSuffix = suffix;
    setDefaultSuffix(suffix);
}

bool SaveFileDialog::completeName(QString &fileName)
{
    const QString ending = QLatin1Char('.') + m_requiredSuffix;
    if (m_requiredSuffix.isEmpty() || fileName.endsWith(ending, Qt::CaseInsensitive))
        return true;
    fileName += ending;
    // Chosen as the dialog chooses a file itself, which also lets go of a
    // row still picked in its list: that would be taken instead of the name.
    selectFile(fileName);
    if (auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        edit->setText(QFileInfo(fileName).fileName());
    return selectedFiles() == QStringList{fileName};
}

void SaveFileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (files.size() != 1 || QFileInfo(files.first()).isDir()) {
        QFileDialog::accept();
        return;
    }
    QString file = files.first();
    // Where the dialog would not take the completed name, it takes none.
    if (!completeName(file))
        return;
    if (QFileInfo(file).isDir()) {
        QFileDialog::accept();
        return;
    }
    if (const QString reason = RefusedTarget(file); !reason.isEmpty()) {
        if (m_refuse)
            m_refuse(file, reason);
        return;
    }
    const QString question = m_replaceQuestion && QFileInfo::exists(file)
                                 ? m_replaceQuestion(file) : QString();
    if (question.isEmpty()) {
        QFileDialog::accept();
        return;
    }
    if (Application()->messageBox(question, windowTitle(),
                                  MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;
    // Asked once, in words that say what the file is: not again in Qt's.
    setOption(QFileDialog::DontConfirmOverwrite);
    QFileDialog::accept();
    setOption(QFileDialog::DontConfirmOverwrite, false);
}
