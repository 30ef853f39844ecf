/*
 * Checks that drawHairlines gives exactly the pixels that QPainter::drawLines gives with a 1-pixel
 * grey pen under antialiasing. This holds over random grid-like line sets, on moved or scaled
 * painters, and when recorded into a QPicture and played back turned. drawn renders one drawing
 * function into a fresh white image so that two renderings compare image for image. gridLines
 * makes the inputs from a seeded generator, so every run draws the same lines.
 */
#include "framework/chart/Hairlines.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace mv;

namespace {

// The one colour both drawing paths use, so any difference comes from how lines are drawn.
const QColor Grey(225, 225, 225);

using Draw = std::function<void(QPainter&, const QVector<QLineF>&)>;

void withLines(QPainter& painter, const QVector<QLineF>& lines)
{
    painter.setPen(QPen(Grey, 1.0));
    painter.drawLines(lines);
}

void withHairlines(QPainter& painter, const QVector<QLineF>& lines)
{
    drawHairlines(painter, lines, Grey);
}

QImage drawn(const QVector<QLineF>& lines, const Draw& draw, const QTransform& transform = {})
{
    QImage image(240, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform);
    draw(painter, lines);
    painter.end();
    return image;
}

// A grid as a chart draws it: lines on pixel middles across, ending anywhere along,
// crossing each other, with a few others among them.
QVector<QLineF> gridLines(QRandomGenerator& random)
{
    // between gives a value from low up to high. Top comes before bottom and left before right, so
    // bottom is never above top and right never left of left. The ranges reach past the 240 by 160
    // image, so lines may run off it.
    const auto between
        = [&](double low, double high) { return low + random.generateDouble() * (high - low); };
    const double top = between(-3, 40);
    const double bottom = between(top, 170);
    const double left = between(-3, 60);
    const double right = between(left, 250);
    QVector<QLineF> lines;
    for (int i = 0; i < 6; ++i) {
        const double x = std::floor(between(left, right)) + 0.5;
        lines.append(QLineF(x, top, x, bottom));
    }
    for (int i = 0; i < 4; ++i) {
        const double y = std::floor(between(top, bottom)) + 0.5;
        // Drawn from right to left, so lines in the reverse direction are covered too.
        lines.append(QLineF(right, y, left, y));
    }
    // A slanted line among the grid lines.
    lines.append(QLineF(between(0, 240), top, between(0, 240), bottom));
    // A horizontal line on a pixel edge rather than a middle, with its ends in either order.
    lines.append(QLineF(between(0, 240), 20, between(0, 240), 20));
    return lines;
}

TEST(HairlinesTest, GiveThePixelsOfDrawLines)
{
    // A fixed seed makes a failing trial reproducible from the trial number reported.
    QRandomGenerator random(18);
    for (int trial = 0; trial < 300; ++trial) {
        const QVector<QLineF> lines = gridLines(random);
        ASSERT_EQ(drawn(lines, withHairlines), drawn(lines, withLines)) << "trial " << trial;
    }
}

TEST(HairlinesTest, GiveThePixelsOfDrawLinesOnAMovedOrScaledPainter)
{
    QRandomGenerator random(7);
    // A whole-pixel shift, a fractional shift and an uneven scale; each takes its own lines from
    // the same generator.
    for (const QTransform& transform : { QTransform::fromTranslate(3, -2),
             QTransform::fromTranslate(0.5, 0.25), QTransform::fromScale(1.5, 2) }) {
        const QVector<QLineF> lines = gridLines(random);
        EXPECT_EQ(drawn(lines, withHairlines, transform), drawn(lines, withLines, transform))
            << transform.dx() << " " << transform.m11();
    }
}

// A picture (and so a PDF page) keeps them as lines, not as filled pixels: played
// back turned and scaled, filled pixels would not look like the lines.
TEST(HairlinesTest, StayLinesInAPicture)
{
    QRandomGenerator random(3);
    const QVector<QLineF> lines = gridLines(random);
    // Records into a QPicture, then plays it back shifted, rotated 10 degrees and scaled 1.5 on a
    // fresh image. If drawHairlines recorded filled pixels, the turned playback would not match
    // the lines.
    const auto played = [&](const Draw& draw) {
        QPicture picture;
        QPainter recorder(&picture);
        recorder.setRenderHint(QPainter::Antialiasing);
        draw(recorder, lines);
        recorder.end();
        QImage image(240, 160, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter player(&image);
        player.setRenderHint(QPainter::Antialiasing);
        player.translate(20, 10);
        player.rotate(10);
        player.scale(1.5, 1.5);
        picture.play(&player);
        player.end();
        return image;
    };
    EXPECT_EQ(played(withHairlines), played(withLines));
}

} // namespace
