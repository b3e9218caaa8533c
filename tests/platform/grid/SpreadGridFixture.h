#pragma once

// The grid's test window and what its tests share: the events a grid raises, recorded in order, and the
// grid's own Qt log lines.
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

using grid::SpreadGrid;

struct Event {
    QString name;
    long col;
    long row;
    QString textSeen;   // the cell's text as the handler read it
    bool operator==(const Event&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Event& e)
{
    return os << e.name.toStdString() << "(" << e.col << "," << e.row << ") '" << e.textSeen.toStdString() << "'";
}

// A shown, active window with one grid of 3 columns and 4 rows, every event recorded.
class SpreadGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setObjectName(QStringLiteral("frmTest"));
        auto* layout = new QVBoxLayout(&window);
        grid = new SpreadGrid(&window);
        grid->setObjectName(QStringLiteral("fpSpread"));
        layout->addWidget(grid);
        grid->SetMaxCols(3);
        grid->SetMaxRows(4);
        window.resize(640, 400);
        auto record = [this](const char* name) {
            return [this, name](long c, long r) { events.push_back({QString::fromLatin1(name), c, r, grid->GetText(c, r)}); };
        };
        grid->Change = record("Change");
        grid->EditChange = record("EditChange");
        grid->Click = record("Click");
        grid->DblClick = record("DblClick");
        grid->ComboSelChange = record("ComboSelChange");
        grid->ButtonClicked = [this](long c, long r, int) { events.push_back({QStringLiteral("ButtonClicked"), c, r, {}}); };
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
    }

    void TearDown() override
    {
        SpreadGrid::SetHandlerErrorReporter([](const SpreadGrid&, const QString&, const QString&) {});
    }

    // Types as a user does: each key goes to the widget that has the focus (the grid, then its editor).
    void Type(const char* text)
    {
        for (const char* p = text; *p; ++p) {
            QWidget* target = QApplication::focusWidget();
            QTest::keyClick(target ? target : grid, *p);
        }
    }
    void Key(Qt::Key key)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : grid, key);
        // What the key queued runs before the next key, as between keys a user types one by one.
        QCoreApplication::processEvents();
    }
    // Clicks where a user would: on whatever widget lies on top at that point of the grid's viewport.
    void ClickAt(QPoint inViewport, bool twice = false)
    {
        const QPoint inWindow = grid->viewport()->mapTo(&window, inViewport);
        QWidget* target = window.childAt(inWindow);
        ASSERT_NE(target, nullptr);
        const QPoint local = target->mapFrom(&window, inWindow);
        if (twice)
            QTest::mouseDClick(target, Qt::LeftButton, {}, local);
        else
            QTest::mouseClick(target, Qt::LeftButton, {}, local);
    }
    void ClickCell(long col, long row, bool twice = false) { ClickAt(grid->CellRect(col, row).center(), twice); }
    std::vector<Event> Named(const QString& name) const
    {
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.name == name)
                out.push_back(e);
        return out;
    }

    QWidget window;
    SpreadGrid* grid = nullptr;
    std::vector<Event> events;
};

// The grid's own Qt log lines ("grid ...") written while it lives.
class QtLogCapture {
public:
    QtLogCapture() { previous_ = qInstallMessageHandler(&QtLogCapture::Keep); }
    ~QtLogCapture() { qInstallMessageHandler(previous_); }
    QtLogCapture(const QtLogCapture&) = delete;
    QtLogCapture& operator=(const QtLogCapture&) = delete;
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }
    // Every Qt log line, the grid's or not.
    static QStringList& AllLines()
    {
        static QStringList lines;
        return lines;
    }

private:
    static void Keep(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        AllLines() << message;
        if (message.startsWith(u"grid "))
            Lines() << message;
    }
    QtMessageHandler previous_;
};
