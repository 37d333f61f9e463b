#pragma once

// The tab strip of the events: tabs drawn as buttons in one row, with scroll
// arrows when they don't fit. It looks and behaves like a QTabBar in
// document mode without a base line, neither expanding nor eliding its tabs
// (left to right, tabs on top).
//
// A database may hold thousands of events. QTabBar lays out all its tabs
// for every tab added and styles every tab on every paint; the strip keeps
// the captions and the right edges of its tabs in two vectors: a tab is
// measured once when it is added (again only when the font or the style
// changes), finding a tab by position is a binary search, and a paint
// styles only the tabs in sight.
//
// The theme's rules name QTabBar, its tabs and its scroll buttons: the strip
// draws on a QTabBar without tabs that fills it, the scroll buttons are that
// bar's children, and a tab is drawn as the one tab of a hidden QTabBar, so
// the same rules apply as to a QTabBar.

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>
#include <unordered_map>
#include <vector>

class QFontMetrics;
class QStyleOptionTab;
class QTabBar;
class QToolButton;

class TTabStrip : public QWidget
{
    Q_OBJECT
public:
    explicit TTabStrip(QWidget *parent = nullptr);

    void AppendTab(const QString &text);
    void RemoveAllTabs();
    // As QTabBar: the tab right of a removed current one becomes current.
    void removeTab(int index);

    int count() const { return int(FTexts.size()); }
    QString tabText(int index) const;
    QRect tabRect(int index) const;
    // The tab at position, -1 where there is none.
    int tabAt(const QPoint &position) const;
    int currentIndex() const { return FCurrent; }
    void setCurrentIndex(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Whether the scroll arrows take the focus with Tab, as QTabBar's do
    // (the default); without, the strip's own keys are the only way.
    void SetScrollArrowsTakeFocus(bool takeFocus);

signals:
    void currentChanged(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent *event) override;
#endif

private:
    // Tabs in layout coordinates (the strip not scrolled).
    int TabLeft(int index) const { return index == 0 ? 0 : FRightEdges[size_t(index - 1)]; }
    int TabEnd(int index) const { return FRightEdges[size_t(index)] - 1; }
    int Extent() const { return FRightEdges.empty() ? 0 : FRightEdges.back(); }
    // The first tab whose left edge (in layout coordinates) lies at x or
    // further right; count() when there is none.
    int FirstTabStartingAt(int x) const;
    // The first tab whose right end lies at x or further right.
    int FirstTabEndingAt(int x) const;

    void InitTabOption(QStyleOptionTab *option, int index) const;
    int MeasureTab(const QString &text);
    int TextWidth(const QFontMetrics &metrics, const QString &text);
    void LearnDigitClasses(const QFontMetrics &metrics);
    void MeasureAll();
    void Relayout();
    void Refresh();
    QRect ScrollRect(int index) const;
    void MakeVisible(int index);
    void ScrollTabs(bool left);
    void StepCurrent(int offset);
    void Hover(QEvent *event);
    // The part of the surface a tab and its neighbours may paint on: a
    // selected tab draws over its neighbours' edges, and a neighbour's look
    // may follow whether the tab next to it is selected.
    QRect TabArea(int index) const;
    // Paints the tabs that may reach into exposed.
    void Paint(const QRect &exposed);

    // The surface drawn on and its scroll buttons.
    QTabBar *FSurface = nullptr;
    QTabBar *FStandIn = nullptr;
    QToolButton *FLeftButton = nullptr;
    QToolButton *FRightButton = nullptr;

    std::vector<QString> FTexts;
    // The right edge of each tab plus one: the next tab's left edge.
    std::vector<int> FRightEdges;
    int FTabHeight = 0;
    bool FMeasured = true;
    // Tab sizes by the width of their contents, as the style turns one into
    // the other.
    std::unordered_map<int, QSize> FSizeOfContents;
    // Caption widths by their shape: the caption with each digit written as
    // the first digit of its class, digits that measure alike next to each
    // of the characters of a date and time. Learnt once many captions have
    // been measured; before, and for captions of other characters, each is
    // measured.
    int FCaptionsMeasured = 0;
    bool FDigitClassesKnown = false;
    std::array<char16_t, 10> FDigitClass{};
    QHash<QString, int> FWidthOfShape;
    QString FShape;
    bool FLayoutDirty = false;

    int FCurrent = -1;
    int FPressed = -1;
    int FScrollOffset = 0;
    QRect FHoverRect;
    QPoint FAccumulatedAngleDelta;
};
