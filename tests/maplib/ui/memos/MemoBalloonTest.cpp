// Memo balloons on the map window: their shape, what a point hits, where a new balloon goes.
#include "MemoFixture.h"

#include <cstdlib>
#include <tuple>

namespace {

// Puts memos at window pixels and checks their balloon rectangles, what a point on them hits, and
// how clicks and drags change them. The direction says where the balloon stands as seen from its
// anchor: 0 above right, 1 above left, 2 below left, 3 below right. Drawing, hit tests and the
// search for a free direction all work on the tool's memo list, so loops clear it to keep earlier
// cases out of the way. A pointer to a memo is good only until that list is cleared.
struct DirectionCase {
    int direction;
    RECT expected;  // relative to the anchor
};

TEST_F(MemoTest, OneLineBalloonIs140By31PixelsMirroredByDirection)
{
    const DirectionCase cases[] = {
        {0, {0, -56, 140, -25}},
        {1, {-140, -56, 0, -25}},
        {2, {-140, 25, 0, 56}},
        {3, {0, 25, 140, 56}},
    };
    for (const DirectionCase& c : cases) {
        CDrawAnnoObj* memo = AddMemo(200, 150, c.direction);
        const RECT r = Balloon(memo);
        EXPECT_EQ(r, (RECT{200 + c.expected.left, 150 + c.expected.top, 200 + c.expected.right, 150 + c.expected.bottom}))
            << "direction " << c.direction;
        EXPECT_EQ(r.right - r.left, 140);
        EXPECT_EQ(r.bottom - r.top, 31);
    }
}

TEST_F(MemoTest, FourLineFeedsMakeA79PixelBalloonGrowingAwayFromTheAnchor)
{
    CDrawAnnoObj* above = AddMemo(200, 150, 0, "t", "1\n2\n3\n4\n5");
    CDrawAnnoObj* below = AddMemo(200, 150, 3, "t", "1\n2\n3\n4\n5");
    EXPECT_EQ(above->m_nLines, 5);
    // Five lines make 31 + 4 * 12 = 79 pixels. The edge near the anchor keeps its distance of 25,
    // so the far edge moves out to 25 + 79 = 104.
    EXPECT_EQ(Balloon(above), (RECT{200, 150 - 104, 340, 150 - 25}));
    EXPECT_EQ(Balloon(below), (RECT{200, 150 + 25, 340, 150 + 104}));
    RECT body;
    // The points have to be worked out for this view first; GetBodyRect is given no view of its
    // own.
    above->CalcPoints(&window.View());
    above->GetBodyRect(&body);
    // The body leaves a border of 1 pixel at the left, right and bottom, and 17 pixels at the top
    // for the title bar.
    EXPECT_EQ(body, (RECT{201, 150 - 104 + 17, 339, 150 - 26}));
}

TEST_F(MemoTest, ABalloonIsDrawnOnlyWithItsAnchorInView)
{
    AddMemo(100, 200, 0, "보이는 메모", "");
    AddMemo(200, 320, 0, "아래 메모", "");  // anchor below the window, balloon inside it
    window.InvalidateRect(nullptr, false);
    // Paints at once, so that the surface read below already holds the balloons.
    window.UpdateWindow();
    const QImage& surface = window.Surface();
    // The title bar of the memo in view is grey, its body white.
    EXPECT_EQ(surface.pixel(100 + 100, 200 - 50) & 0xFFFFFF, 0xC0C0C0u);
    EXPECT_EQ(surface.pixel(100 + 100, 200 - 29) & 0xFFFFFF, 0xFFFFFFu);
    // The other balloon would cover (300, 285) but is not drawn.
    EXPECT_NE(surface.pixel(300, 320 - 50) & 0xFFFFFF, 0xC0C0C0u);
    // (390, 10) is plain background. The undrawn balloon would span 200 to 340 across and 264 to
    // 295 down, which includes (300, 285).
    EXPECT_EQ(surface.pixel(300, 285), window.Surface().pixel(390, 10));
}

struct HitCase {
    const char* part;
    int dx;
    int dy;
    bool collapsed;
    int expected;
};

TEST_F(MemoTest, HitCodesByPart)
{
    // Offsets are from the anchor; the balloon covers 0 to 140 across and -56 to -25 down. The
    // icon answers only when the memo is collapsed, and the balloon only when it is not.
    const HitCase cases[] = {
        {"body", 70, -30, false, 1},      {"title bar", 60, -50, false, 2}, {"close box", 134, -50, false, 3},
        {"grip", 3, -50, false, 5},       {"icon, expanded", 2, 2, false, 0}, {"icon, collapsed", 2, 2, true, 4},
        {"body, collapsed", 70, -30, true, 0}, {"beside", 150, -30, false, 0},
    };
    for (const HitCase& c : cases) {
        tool.m_AnnoList.clear();
        CDrawAnnoObj* memo = AddMemo(150, 150, 0);
        memo->m_bCollapsed = c.collapsed;
        CDrawAnnoObj* hit = nullptr;
        EXPECT_EQ(tool.HitTest(CPoint(150 + c.dx, 150 + c.dy), &hit), c.expected) << c.part;
        // When nothing is hit, the pointer must stay null.
        EXPECT_EQ(hit, c.expected ? memo : nullptr) << c.part;
    }
}

TEST_F(MemoTest, OfTwoOverlappingMemosTheLaterIsHit)
{
    AddMemo(150, 150, 0);
    CDrawAnnoObj* later = AddMemo(160, 150, 0);
    CDrawAnnoObj* hit = nullptr;
    // (200, 120) lies in the body of both balloons, which start at 150 and 160, so only the order
    // in the list decides.
    EXPECT_EQ(tool.HitTest(CPoint(200, 120), &hit), 1);
    EXPECT_EQ(hit, later);
}

TEST_F(MemoTest, AnAnchorMoreThanTenPixelsOutsideIsNeverHit)
{
    // With the anchor at -12 the balloon still reaches from -12 to 128 and covers (60, 120). It is
    // the anchor's distance from the window that rules the hit out.
    const std::tuple<int, int> cases[] = {{-9, 1}, {-10, 1}, {-12, 0}};
    for (const auto& [x, expected] : cases) {
        tool.m_AnnoList.clear();
        AddMemo(x, 150, 0);
        CDrawAnnoObj* hit = nullptr;
        EXPECT_EQ(tool.HitTest(CPoint(60, 120), &hit), expected) << "anchor x " << x;
    }
}

TEST_F(MemoTest, WithTheManagerOpenOnlyTheGripActs)
{
    CDrawAnnoObj* memo = AddMemo(150, 150, 0);
    ASSERT_NE(OpenManager(), nullptr);
    CDrawAnnoObj* hit = nullptr;
    EXPECT_EQ(tool.HitTest(CPoint(220, 120), &hit), 0);
    // The grip keeps its code 5 while the body gives 0.
    EXPECT_EQ(tool.HitTest(CPoint(153, 100), &hit), 5);
    // A click on the close box changes nothing; a body click opens no editor.
    Click(150 + 134, 100);
    Click(220, 120);
    EXPECT_EQ(memo->m_bCollapsed, 0);
    EXPECT_EQ(g_pAnnoEdit, nullptr);
    tool.ShowAnnoDlg(&window);
    // Asking for the memo dialog while the manager is open creates none.
    EXPECT_EQ(tool.m_pAnnoDlg, nullptr);
}

TEST_F(MemoTest, DraggingTheGripReaimsTheBalloon)
{
    struct Case {
        int dx;
        int dy;
        int expected;
    };
    // The side of the anchor on which the pointer is let go gives the direction. Right and above
    // gives 0, right and below 3, left and below 2, and everything else 1, including a pointer
    // level with the anchor or straight above or below it.
    const Case cases[] = {{50, -40, 0}, {50, 40, 3}, {-50, 40, 2}, {-50, -40, 1}, {50, 0, 1}, {0, -40, 1}, {0, 40, 1}};
    for (const Case& c : cases) {
        tool.m_AnnoList.clear();
        CDrawAnnoObj* memo = AddMemo(150, 150, 2);
        // GripRect is told no memo, so Balloon runs first to lay this one out; its own result is
        // dropped.
        const RECT grip = (Balloon(memo), CDrawAnnoObj::GripRect());
        Press(grip.left + 3, grip.top + 5);
        EXPECT_EQ(tool.m_nDragState, 2);
        Move(150 + c.dx, 150 + c.dy, Qt::LeftButton);
        Release(150 + c.dx, 150 + c.dy);
        EXPECT_EQ(memo->m_nDirection, c.expected) << c.dx << ", " << c.dy;
        EXPECT_EQ(tool.m_nSelHit, 0);
    }
}

TEST_F(MemoTest, TheCloseBoxCollapsesAndTheIconExpands)
{
    CDrawAnnoObj* memo = AddMemo(150, 150, 3);
    const RECT balloon = Balloon(memo);
    Click(balloon.right - 4, balloon.top + 6);
    EXPECT_EQ(memo->m_bCollapsed, 1);
    // Expanding does not bring back direction 3. The direction is chosen again, and no other memo
    // is in the way.
    Click(151, 151);
    EXPECT_EQ(memo->m_bCollapsed, 0);
    EXPECT_EQ(memo->m_nDirection, 0);  // the first free direction
}

// Blockers: memos anchored at the new memo's point (200, 150) with their balloons in the given directions.
struct FreeCase {
    std::vector<int> blockers;
    int expected;
};

TEST_F(MemoTest, AFreeDirectionIsTriedInTheOrder0132)
{
    const FreeCase cases[] = {{{}, 0}, {{0}, 1}, {{0, 1}, 3}, {{0, 1, 3}, 2}, {{1, 3, 2}, 0}, {{0, 2}, 1}};
    for (const FreeCase& c : cases) {
        tool.m_AnnoList.clear();
        for (int direction : c.blockers)
            AddMemo(200, 150, direction);
        // This memo is not in the tool's list, so it cannot block itself.
        CDrawAnnoObj memo(World(200, 150));
        EXPECT_EQ(tool.ChooseFreeDirection(&window, &memo, false), c.expected);
    }
}

TEST_F(MemoTest, AllFourCoveredGivesARandomDirection)
{
    for (int direction : {0, 1, 2, 3})
        AddMemo(200, 150, direction);
    CDrawAnnoObj memo(World(200, 150));
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        // The expected value uses up the first random number, so the seed is set again to make the
        // call draw the same one.
        std::srand(seed);
        const int expected = std::rand() % 4;
        std::srand(seed);
        EXPECT_EQ(tool.ChooseFreeDirection(&window, &memo, false), expected);
    }
}

TEST_F(MemoTest, CollapsedMemosAndMemosOutsideTheWindowBlockNothing)
{
    CDrawAnnoObj* collapsed = AddMemo(200, 150, 0);
    collapsed->m_bCollapsed = 1;
    CDrawAnnoObj memo(World(200, 150));
    EXPECT_EQ(tool.ChooseFreeDirection(&window, &memo, false), 0);
    // A balloon over the candidate area above-right of (390, 150), once with its anchor inside
    // the window, once just outside it.
    tool.m_AnnoList.clear();
    AddMemo(395, 130, 1);
    CDrawAnnoObj edge(World(390, 150));
    // The blocker spans 255 to 395 across and 74 to 105 down. It cuts into the places for 0 (390
    // to 530, 94 to 125) and for 1 (250 to 390, same height), so 3 is the first free one.
    EXPECT_EQ(tool.ChooseFreeDirection(&window, &edge, false), 3);
    tool.m_AnnoList.clear();
    AddMemo(405, 130, 1);
    // From 405 the balloon would still reach over both places, but its anchor is outside the
    // window, so it does not count.
    EXPECT_EQ(tool.ChooseFreeDirection(&window, &edge, false), 0);
}

TEST_F(MemoTest, TheDrawMemoModePlacesAMemoAndOpensItsTitle)
{
    tool.SetMode(&window, MODE_DRAWMEMO);
    Click(120, 200);
    ASSERT_EQ(tool.m_AnnoList.size(), 1u);
    CDrawAnnoObj* memo = tool.m_AnnoList.front().get();
    EXPECT_EQ(memo->m_strTitle, "제목없음");
    EXPECT_EQ(memo->m_nIcon, 0);  // no icon picker: the first icon
    EXPECT_EQ(memo->m_nDirection, 0);
    EXPECT_DOUBLE_EQ(memo->m_ptPos.x, World(120, 200).x);
    // The mode is left after one memo, so the next click selects instead of placing another.
    EXPECT_EQ(tool.GetMode(), MODE_SELECT);
    ASSERT_NE(g_pAnnoTitleEdit, nullptr);
    EXPECT_EQ(g_pAnnoTitleEdit->m_pAnno, memo);
    EXPECT_EQ(g_pAnnoTitleEdit->text(), QStringLiteral("제목없음"));
}

TEST_F(MemoTest, TheHostAddsMemosAndClearsThem)
{
    // A memo added this way gets a random direction even on an empty map. Setting the seed again
    // before the call makes it draw the expected number.
    std::srand(7);
    const int expected = std::rand() % 4;
    std::srand(7);
    tool.AddAnnoObject(&window, "K9", "제목", "a\nb", 2, 1000.0, 1000.0);
    ASSERT_EQ(tool.m_AnnoList.size(), 1u);
    const CDrawAnnoObj& memo = *tool.m_AnnoList.front();
    EXPECT_EQ(memo.m_strKey, "K9");
    EXPECT_EQ(memo.m_nLines, 2);
    EXPECT_EQ(memo.m_nIcon, 2);
    EXPECT_EQ(memo.m_nDirection, expected);
    // Gives the tool icons first, so that the null check below shows ClearObjects dropping them
    // along with the memos.
    GiveIcons();
    tool.ClearObjects();
    EXPECT_TRUE(tool.m_AnnoList.empty());
    EXPECT_EQ(tool.m_pAnnoIcons, nullptr);
}

}  // namespace
