// The drawing-scale range dialog (1005 "레이어 그리기 축적 범위"): the largest and the smallest display
// scale at which layers are drawn.
#pragma once

#include "maplib/ui/layerdialogs/CLayerStyleDialog.h"

class GeVisibleRange : public CLayerStyleDialog {
public:
    explicit GeVisibleRange(QWidget* parent = nullptr) : CLayerStyleDialog(1005, parent) {}

    long m_nMaxScale = 0;
    long m_nMinScale = 0;

protected:
    void Build(QDialog* window) override;
    void Load() override;
    bool Save() override;

private:
    QLineEdit* m_pMax = nullptr;
    QLineEdit* m_pMin = nullptr;
};
