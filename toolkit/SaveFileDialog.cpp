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

QString SaveFileDialog::chosenFile()
{
    const QStringList files = selectedFiles();
    if (files.size() != 1 || QFileInfo(files.first()).isDir())
        return QString();
    const QString ending = QLatin1Char('.') + m_requiredSuffix;
    if (m_requiredSuffix.isEmpty() || files.first().endsWith(ending, Qt::CaseInsensitive))
        return files.first();
    // Qt's dialog takes the name from its name field, where the user sees it.
    auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!edit || edit->text().isEmpty())
        return files.first();
    edit->setText(edit->text() + ending);
    const QStringList completed = selectedFiles();
    return completed.size() == 1 && !QFileInfo(completed.first()).isDir() ? completed.first()
                                                                           : QString();
}

void SaveFileDialog::accept()
{
    const QString file = chosenFile();
    if (file.isEmpty()) {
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
