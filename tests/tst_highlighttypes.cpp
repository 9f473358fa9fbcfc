#include <QMetaEnum>
#include <QSet>
#include <QTest>

#include "HighlightTypes.h"

// The table of highlight types must hold a row of its own for every value of
// the enum: a value without one would silently read as another type's row.
class tst_HighlightTypes : public QObject
{
    Q_OBJECT

private slots:
    void everyTypeHasItsOwnRow();
    void rowsKeepMenusApart();
};

void tst_HighlightTypes::everyTypeHasItsOwnRow()
{
    const QMetaEnum types = QMetaEnum::fromType<THighlightType>();
    QCOMPARE(int(std::size(HighlightTypeTable)), types.keyCount());
    for (int i = 0; i < types.keyCount(); ++i) {
        const auto type = THighlightType(types.value(i));
        QVERIFY2(highlightTypeInfo(type).Type == type, types.key(i));
    }
}

void tst_HighlightTypes::rowsKeepMenusApart()
{
    // Two types with one caption would share a menu; two with one rank
    // would leave their order on the menu bar to chance.
    QSet<QString> captions;
    QSet<int> ranks;
    for (const THighlightTypeInfo &row : HighlightTypeTable) {
        const QString caption = QLatin1String(row.MenuCaption);
        QVERIFY2(!captions.contains(caption), row.MenuCaption);
        QVERIFY2(!ranks.contains(row.MenuRank), row.MenuCaption);
        captions << caption;
        ranks << row.MenuRank;
        // The component name's stem is the caption without its accelerator.
        QCOMPARE(QLatin1String(row.MenuStem), QString(caption).remove(QLatin1Char('&')));
    }
}

QTEST_APPLESS_MAIN(tst_HighlightTypes)
#include "tst_highlighttypes.moc"
