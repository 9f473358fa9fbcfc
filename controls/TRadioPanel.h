#pragma once

#include <QStringList>
#include <QWidget>

#include "Anchors.h"
#include "Events.h"
#include "TColor.h"

class TTwoJumper;

// The container of one card option: its controls, its description text and
// the settings the popup window applies when it adopts the panel. Hidden
// until a popup takes it in.
class TRadioPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool RadioEnabled READ RadioEnabled WRITE setRadioEnabled)
    Q_PROPERTY(QStringList Lines READ Lines WRITE setLines)
    Q_PROPERTY(int MemoHeight READ MemoHeight WRITE setMemoHeight)
    Q_PROPERTY(AnchorKinds::TAnchors FinalAnchors READ FinalAnchors WRITE setFinalAnchors)
    Q_PROPERTY(TColor Color READ Color WRITE setColor)
    Q_PROPERTY(TNotifyEvent OnActivate READ OnActivate WRITE setOnActivate)
    Q_PROPERTY(TNotifyEvent OnDeactivate READ OnDeactivate WRITE setOnDeactivate)
    Q_PROPERTY(TNotifyEvent OnEnter READ OnEnter WRITE setOnEnter)
    Q_PROPERTY(TNotifyEvent OnRadioChange READ OnRadioChange WRITE setOnRadioChange)

public:
    explicit TRadioPanel(QWidget *parent = nullptr);
    ~TRadioPanel() override;

    bool RadioEnabled() const { return m_radioEnabled; }
    void setRadioEnabled(bool on) { m_radioEnabled = on; }
    QStringList Lines() const { return m_lines; }
    void setLines(const QStringList &lines) { m_lines = lines; }
    int MemoHeight() const { return m_memoHeight; }
    void setMemoHeight(int height) { m_memoHeight = height; }
    TAnchors FinalAnchors() const { return m_finalAnchors; }
    void setFinalAnchors(TAnchors anchors);
    // Background of the panel and of the jumpers on it; clBtnFace by default.
    TColor Color() const { return m_color; }
    void setColor(TColor color);

    const TNotifyEvent &OnActivate() const { return m_onActivate; }
    void setOnActivate(TNotifyEvent handler) { m_onActivate = std::move(handler); }
    const TNotifyEvent &OnDeactivate() const { return m_onDeactivate; }
    void setOnDeactivate(TNotifyEvent handler) { m_onDeactivate = std::move(handler); }
    // Raised when keyboard focus moves into the panel or one of its children
    // from a control outside it.
    const TNotifyEvent &OnEnter() const { return m_onEnter; }
    void setOnEnter(TNotifyEvent handler) { m_onEnter = std::move(handler); }
    // Sender is the two-pin jumper the radio rule acted on.
    const TNotifyEvent &OnRadioChange() const { return m_onRadioChange; }
    void setOnRadioChange(TNotifyEvent handler) { m_onRadioChange = std::move(handler); }

    // The radio rule: closes Jumper and opens every other two-pin jumper.
    void SelectJumper(TTwoJumper *Jumper);

    // Set by the popup window once it has adopted the panel; never reset.
    bool InPopup = false;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void focusChanged(QWidget *old, QWidget *now);

    bool m_radioEnabled = false;
    QStringList m_lines;
    int m_memoHeight = 58;
    TAnchors m_finalAnchors = akLeft | akTop;
    TColor m_color = clBtnFace;
    TNotifyEvent m_onActivate;
    TNotifyEvent m_onDeactivate;
    TNotifyEvent m_onEnter;
    TNotifyEvent m_onRadioChange;
};
