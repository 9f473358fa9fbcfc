#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

#include "Random.h"

class QPainter;

// The photograph of the two-port serial card, drawn part by part: studio
// backdrop, board with copper, traces and silkscreen, the parts with their
// shadows, then the camera's light fall-off, softness and sensor noise.
// Jumper blocks sit exactly under the guide's highlight circles.
class CardScene
{
public:
    static constexpr int Width = 600;
    static constexpr int Height = 447;

    // Scale 2 renders the same scene at twice the resolution: the same
    // layout and random draws, with detail a 600 x 447 picture cannot hold
    // (solder fillets, fine silkscreen, the shape of the pins).
    explicit CardScene(quint64 seed, int scale = 1);
    QImage render();

private:
    struct Part
    {
        QPainterPath footprint; // casts the part's shadow
        std::function<void(QPainter &)> draw;
    };

    // Board and what lies flat on it.
    QPainterPath boardOutline() const;
    void drawBackdrop(QImage &image);
    void drawBoard(QPainter &p);
    void drawCopper(QPainter &p);
    void drawTraces(QPainter &p);
    void drawSilkscreen(QPainter &p);
    void drawEdgeConnector(QPainter &p);

    // Parts standing on the board.
    void addParts();
    void addQfp(const QRectF &body, int pinsPerSide, const QStringList &marking);
    void addPlcc(const QRectF &body, int pinsPerSide, const QStringList &marking);
    void addSoic(const QPointF &centre, bool vertical, const QString &marking);
    void addChipResistor(const QPointF &centre, bool vertical, bool capacitor,
                         const QString &code = {});
    void addTantalum(const QPointF &centre, bool vertical);
    void addResistorArray(const QPointF &centre);
    void addDiode(const QPointF &centre, bool vertical);
    void addTestPoint(const QPointF &centre);
    void addElectrolytic(const QPointF &centre, double radius);
    void addOscillator(const QRectF &body);
    void addDb9(double centreY);
    void addBracket();
    void addHeader(const QRectF &circle, int pins, bool vertical, int capFrom);
    void addSticker(const QRectF &rect);

    void route(QPainter &p, QPointF from, QPointF to, double width, bool verticalFirst);
    void via(QPainter &p, const QPointF &centre, bool tented);

    void drawShadows(QImage &image, const QPainterPath &shapes, double radius,
                     const QPointF &offset, double opacity);
    void applyCamera(QImage &image);

    // Draws only at scale 2 and above; never from m_rng, so that both
    // scales share every random draw and so the layout.
    bool detailed() const { return m_scale > 1; }
    void begin(QPainter &p) const;

    int m_scale;
    Random m_rng;
    std::vector<Part> m_parts;
    std::vector<std::pair<QPointF, bool>> m_vias;
};
