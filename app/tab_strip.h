#pragma once

// The tab strip of the events: tabs drawn as buttons in one row, with scroll
// arrows when they don't fit. A database may hold thousands of events, and
// the strip measures all its tabs again whenever one is added or removed; so
// tabs added with AppendTab and removed with RemoveAllTabs keep their sizes
// once measured (until the font or the style changes). Tabs added or removed
// otherwise are measured anew.
//
// QTabBar styles every tab on every paint, also the thousands scrolled out of
// sight; the strip styles and paints only the tabs it shows, the same way.

#include <QSize>
#include <QString>
#include <QTabBar>
#include <vector>

class TTabStrip : public QTabBar
{
    Q_OBJECT
public:
    explicit TTabStrip(QWidget *parent = nullptr);

    void AppendTab(const QString &text);
    void RemoveAllTabs();

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Forget(int index);
    // The first tab whose right (or left) edge lies at x or further right,
    // count() when there is none; tabs lie left to right.
    int FirstTabFrom(int x, bool byRightEdge) const;

    // One size per tab; an invalid size is measured when asked for.
    mutable std::vector<QSize> FSizes;
    bool FKeepSizes = false;
};
