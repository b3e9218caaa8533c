#pragma once

#include "platform/forms/Forms.h"

#include <QPixmap>

// The classification chart ("USCS(통일분류법)"): the Unified Soil Classification table with its
// plasticity chart, and the rock classes, as a reference while a layer's code is filled in. Stays
// loaded once shown; a click on the picture hides it. The layer page's chart button shows it:
//     forms::Instance<frmUSCS>().Show();
class frmUSCS : public forms::Form {
public:
    frmUSCS();

    forms::Image Image1{*this, QStringLiteral("Image1")};
    forms::Frame Frame1{*this, QStringLiteral("Frame1")};
    forms::Label Label1{*this, QStringLiteral("Label1"), Frame1};
    forms::Label Label2{*this, QStringLiteral("Label2"), Frame1};
    forms::Label Label3{*this, QStringLiteral("Label3"), Frame1};
    forms::Label Label4{*this, QStringLiteral("Label4"), Frame1};
    forms::Label Label5{*this, QStringLiteral("Label5"), Frame1};
    forms::Label Label6{*this, QStringLiteral("Label6"), Frame1};

    // The chart picture, 611 x 703 pixels.
    static QPixmap UscsChart();

private:
    void Image1_Click();
};
