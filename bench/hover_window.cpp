// The yardstick for the hover benchmark: the least a Qt program does to
// open a tool window when the pointer enters a small area of its main
// window, and to close it when the pointer leaves. The main window is
// maximised with a 40 x 40 area at its centre; the tool window has the
// size given (--size WxH, the option window's client size measured in the
// same run), and is built at the first entry, as the program builds an
// option window at its first opening.

#include <QApplication>
#include <QMainWindow>
#include <QRegularExpression>

namespace {

class HoverArea : public QWidget
{
public:
    HoverArea(QWidget *parent, QSize toolSize)
        : QWidget(parent)
        , m_toolSize(toolSize)
    {
        setFixedSize(40, 40);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::yellow);
        setPalette(p);
    }

protected:
    void enterEvent(QEnterEvent *event) override
    {
        QWidget::enterEvent(event);
        if (!m_tool) {
            m_tool = new QWidget(window(), Qt::Tool);
            m_tool->setWindowTitle(QStringLiteral("Option"));
            m_tool->resize(m_toolSize);
        }
        m_tool->show();
    }

    void leaveEvent(QEvent *event) override
    {
        QWidget::leaveEvent(event);
        if (m_tool)
            m_tool->hide();
    }

private:
    QSize m_toolSize;
    QWidget *m_tool = nullptr;
};

// The main window's client area, which keeps the area at its centre, where
// the benchmark aims.
class HoverClient : public QWidget
{
public:
    explicit HoverClient(QSize toolSize)
        : m_area(new HoverArea(this, toolSize))
    {
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        m_area->move(width() / 2 - m_area->width() / 2, height() / 2 - m_area->height() / 2);
    }

private:
    QWidget *m_area;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QSize toolSize(300, 200);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--size"));
    if (at >= 0 && at + 1 < arguments.size()) {
        const auto match = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$"))
                               .match(arguments.at(at + 1));
        if (match.hasMatch())
            toolSize = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Hover yardstick"));
    window.setCentralWidget(new HoverClient(toolSize));
    window.showMaximized();
    return app.exec();
}
