#include "mapcontrol/CHoleManager.h"

#include "mapcontrol/CWebMapView.h"
#include "mapcontrol/MarkerImages.h"

#include <QSet>
#include <QString>

#include <vector>

namespace {

// Ids compared as the host's hole codes: letters in any case (Korean text as it stands). Ids that
// are the same so have the same key.
QString AnyCaseKey(const std::string& id) { return QString::fromUtf8(id).toCaseFolded(); }

bool SameIdAnyCase(const std::string& a, const std::string& b) { return AnyCaseKey(a) == AnyCaseKey(b); }

// Draws a marker picture with its centre on the point.
void DrawCentred(gdi::Dc& dc, std::int64_t x, std::int64_t y, markers::Image which)
{
    constexpr int half = markers::Size / 2;
    if (x < INT32_MIN + half || x > INT32_MAX - half || y < INT32_MIN + half || y > INT32_MAX - half)
        return;
    dc.DrawImage(static_cast<std::int32_t>(x - half), static_cast<std::int32_t>(y - half), markers::MarkerImage(which));
}

}  // namespace

void CHoleManager::SetMode(int mode, const std::string& id)
{
    m_nMode = mode;
    m_InsertItem.m_strID = id;
    m_bPicked = false;
}

int CHoleManager::SetInsertPos(int x, int y)
{
    if (m_nMode == Insert) {
        m_InsertItem.m_dX = x;
        m_InsertItem.m_dY = y;
        m_bPicked = true;
    }
    return m_nMode - 1;
}

int CHoleManager::SaveInsertPos()
{
    if (m_nMode != Insert || !m_bPicked || !m_pView)
        return 0;
    const CGeoViewPort& port = m_pView->ViewPort();
    // The picked pixel converted once: the marker and the event get the world point under it, the one
    // the status bar showed there, decimals and all (a borehole placed to the millimetre, not to the
    // metre below it).
    const double x = port.ClientToWorld_X(static_cast<std::int32_t>(m_InsertItem.m_dX));
    const double y = port.ClientToWorld_Y(static_cast<std::int32_t>(m_InsertItem.m_dY));
    m_InsertItem.m_dX = x;
    m_InsertItem.m_dY = y;
    m_bPicked = false;
    RemoveFirst(m_InsertItem.m_strID);
    m_Items.push_back(std::make_unique<CHoleItem>(x, y, m_InsertItem.m_strID));
    return 1;
}

void CHoleManager::AddHole(double x, double y, const std::string& id)
{
    auto item = std::make_unique<CHoleItem>(x, y, id);
    RemoveFirst(m_InsertItem.m_strID);
    m_Items.push_back(std::move(item));
}

void CHoleManager::RemoveFirst(const std::string& id)
{
    for (auto it = m_Items.begin(); it != m_Items.end(); ++it) {
        if ((*it)->m_strID == id) {
            m_Items.erase(it);
            return;
        }
    }
}

int CHoleManager::RemoveHole(const std::string& id) { return RemoveHoles({id}); }

int CHoleManager::RemoveHoles(const std::vector<std::string>& ids)
{
    QSet<QString> gone;
    for (const std::string& id : ids)
        if (!id.empty())  // no hole is called so
            gone.insert(AnyCaseKey(id));
    if (gone.isEmpty())
        return 0;
    const auto before = m_Items.size();
    std::erase_if(m_Items, [&gone](const std::unique_ptr<CHoleItem>& item) { return gone.contains(AnyCaseKey(item->m_strID)); });
    if (gone.contains(AnyCaseKey(m_InsertItem.m_strID))) {
        m_nMode = Normal;
        m_InsertItem = CHoleItem();
        m_bPicked = false;
    }
    if (gone.contains(AnyCaseKey(m_strSelected)))
        m_strSelected.clear();
    return static_cast<int>(before - m_Items.size());
}

void CHoleManager::Clear()
{
    m_Items.clear();
    m_nMode = Normal;
    m_InsertItem = CHoleItem();
    m_bPicked = false;
}

void CHoleManager::Draw()
{
    if (!m_pView)
        return;
    const CGeoViewPort& port = m_pView->ViewPort();
    gdi::Dc* dc = port.GetDrawDC();
    if (!dc)
        return;
    // The test bound: the view bound in integer hundredths, then in whole world units (truncated).
    const CGeoXBound hundredths = port.GetViewXBound();
    const double minX = hundredths.minx / 100, maxX = hundredths.maxx / 100;
    const double minY = hundredths.miny / 100, maxY = hundredths.maxy / 100;
    if (m_nMode == Insert && m_bPicked)
        DrawCentred(*dc, static_cast<std::int64_t>(m_InsertItem.m_dX), static_cast<std::int64_t>(m_InsertItem.m_dY),
                    markers::InsertCross);
    for (const auto& item : m_Items) {
        if (!(minX < item->m_dX && item->m_dX < maxX && minY < item->m_dY && item->m_dY < maxY))
            continue;
        const bool selected = SameIdAnyCase(item->m_strID, m_strSelected);
        DrawCentred(*dc, port.WorldToClient_X(item->m_dX), port.WorldToClient_Y(item->m_dY),
                    selected ? markers::SelectedHole : markers::Hole);
    }
}
