#pragma once
// How Ministeck pieces are kept in BrickPlacement. A rectangular piece is an
// ordinary anchor. An L-shaped piece covers a corner stud and two arm studs
// next to it; all three cells keep their ColourIndex and have ExtentX = -2.
// The corner's ExtentY is the orientation (where the arms point), each arm's
// ExtentY says where the arm lies from its corner.
#include "engine/mosaicstate.h"

#include <QPoint>
#include <array>

namespace tegulor::MinisteckL {

inline constexpr int Cell = -2; // ExtentX of every cell of an L-shaped piece

inline constexpr int RightUp = 1;
inline constexpr int RightDown = 2;
inline constexpr int DownLeft = 3;
inline constexpr int UpLeft = 4;

inline constexpr int ArmAbove = 5;
inline constexpr int ArmBelow = 6;
inline constexpr int ArmLeft = 7;
inline constexpr int ArmRight = 8;

inline bool isLCell(const PlacementCell &cell) { return cell.ExtentX == Cell; }
inline bool isCorner(const PlacementCell &cell)
{
    return cell.ExtentX == Cell && cell.ExtentY >= RightUp && cell.ExtentY <= UpLeft;
}
inline bool isArm(const PlacementCell &cell)
{
    return cell.ExtentX == Cell && cell.ExtentY >= ArmAbove && cell.ExtentY <= ArmRight;
}

// The two arm offsets (dx, dy) of orientation 1..4, y growing downwards.
inline std::array<QPoint, 2> ArmOffsets(int orientation)
{
    switch (orientation) {
    case RightUp: return {QPoint(1, 0), QPoint(0, -1)};
    case RightDown: return {QPoint(1, 0), QPoint(0, 1)};
    case DownLeft: return {QPoint(0, 1), QPoint(-1, 0)};
    default: return {QPoint(0, -1), QPoint(-1, 0)};
    }
}

// The code of an arm at offset (dx, dy) from its corner.
inline int ArmCode(QPoint offset)
{
    if (offset.y() < 0)
        return ArmAbove;
    if (offset.y() > 0)
        return ArmBelow;
    return offset.x() < 0 ? ArmLeft : ArmRight;
}

// From an arm back to its corner.
inline QPoint CornerFromArm(int armCode)
{
    switch (armCode) {
    case ArmAbove: return QPoint(0, 1);
    case ArmBelow: return QPoint(0, -1);
    case ArmLeft: return QPoint(1, 0);
    default: return QPoint(-1, 0);
    }
}

} // namespace tegulor::MinisteckL
