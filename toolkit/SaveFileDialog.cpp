#include "SaveFileDialog.h"

#include <QFileInfo>

#include "FileWriter.h"

SaveFileDialog::SaveFileDialog(QWidget *parent, const QString &caption, RefusalReport refuse)
    : QFileDialog(parent, caption), m_refuse(std::move(refuse))
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setOption(QFileDialog::DontResolveSymlinks);
}

void SaveFileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (files.size() == 1 && !QFileInfo(files.first()).isDir()) {
        const QString reason = RefusedTarget(files.first());
        if (!reason.isEmpty()) {
            if (m_refuse)
                m_refuse(files.first(), reason);
            return;
        }
    }
    QFileDialog::accept();
}
