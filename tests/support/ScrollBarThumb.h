// Where a scroll bar draws its thumb and how light it is against the track, as a person looks at it.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

// Where a scroll bar draws its groove and thumb, and how light the thumb and the track beside it are (the
// middle of the groove the thumb leaves free).
struct ThumbSeen {
    QRect groove, thumb;
    int thumbLightness = 0, trackLightness = 0;
};

inline ThumbSeen SeeThumb(QScrollBar& bar)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.pageStep = bar.pageStep();
    option.singleStep = bar.singleStep();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.upsideDown = bar.invertedAppearance();
    option.subControls = QStyle::SC_All;
    ThumbSeen seen;
    seen.groove = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, &bar);
    seen.thumb = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
    const QImage image = bar.grab().toImage();
    const bool vertical = bar.orientation() == Qt::Vertical;
    // the track in the middle of the part of the groove the thumb leaves free
    const QRect free = vertical ? QRect(seen.groove.left(), seen.thumb.bottom() + 1, seen.groove.width(),
                                        seen.groove.bottom() - seen.thumb.bottom())
                                : QRect(seen.thumb.right() + 1, seen.groove.top(), seen.groove.right() - seen.thumb.right(),
                                        seen.groove.height());
    const QRect track = free.isEmpty() ? (vertical ? QRect(seen.groove.left(), seen.groove.top(), seen.groove.width(),
                                                           seen.thumb.top() - seen.groove.top())
                                                   : QRect(seen.groove.left(), seen.groove.top(),
                                                           seen.thumb.left() - seen.groove.left(), seen.groove.height()))
                                         : free;
    seen.thumbLightness = QColor(image.pixel(seen.thumb.center())).lightness();
    seen.trackLightness = QColor(image.pixel(track.center())).lightness();
    return seen;
}

