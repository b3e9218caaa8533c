// The borehole markers of the map control: one per hole the host added, the hole under control and
// the selected hole, and the insert mode in which the user picks a new position for the hole under
// control. The markers are drawn over the map after every paint of the map view, on the window,
// centred on their points.
#pragma once

#include "mapcontrol/CHoleItem.h"

#include <memory>
#include <string>
#include <vector>

class CWebMapView;

class CHoleManager {
public:
    enum Mode { Normal = 0, Insert = 1 };  // the host may store other values, which act like 0

    CHoleManager() = default;
    virtual ~CHoleManager() = default;

    void SetView(CWebMapView* view) { m_pView = view; }
    // Enters mode with the hole under control; a new mode forgets any position picked before.
    void SetMode(int mode, const std::string& id);
    int GetMode() const { return m_nMode; }
    // In insert mode: the client point becomes the picked position. Returns mode − 1.
    int SetInsertPos(int x, int y);
    // After a pick in insert mode: the world point under the picked pixel, unrounded, becomes the marker
    // of the hole under control (replacing its old one) and the insert marker's position; 1 then.
    // Without a pick (or outside insert mode) nothing changes and 0 is returned.
    int SaveInsertPos();
    // Adds a marker at the end, after removing the marker of the hole under control.
    void AddHole(double x, double y, const std::string& id);
    // Removes every marker of the id (letter case ignored); when it is the hole under control, also
    // leaves insert mode and empties the insert marker, and when it is the selected hole, the selection
    // goes. Returns the number of markers removed.
    int RemoveHole(const std::string& id);
    // RemoveHole for many ids at once, in one pass over the markers. Returns the number of markers removed.
    int RemoveHoles(const std::vector<std::string>& ids);
    // Removes every marker, leaves insert mode and empties the insert marker; the selected id stays.
    void Clear();
    void SelectHole(const std::string& id) { m_strSelected = id; }
    // Draws the insert cross (insert mode) and the markers inside the view on the view's drawing DC.
    void Draw();

    const std::vector<std::unique_ptr<CHoleItem>>& Items() const { return m_Items; }
    const CHoleItem& InsertItem() const { return m_InsertItem; }
    bool HasPick() const { return m_bPicked; }
    const std::string& SelectedID() const { return m_strSelected; }

private:
    void RemoveFirst(const std::string& id);

    std::vector<std::unique_ptr<CHoleItem>> m_Items;
    int m_nMode = Normal;
    CHoleItem m_InsertItem;
    bool m_bPicked = false;  // a click in insert mode since the mode was entered
    CWebMapView* m_pView = nullptr;
    std::string m_strSelected;
};
