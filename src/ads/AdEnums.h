#pragma once
// Targeting and placement values of the advert layer.
namespace Ostrel::Ads {

enum class Gender { Unknown = 0, Male = 1, Female = 2 };

enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

} // namespace Ostrel::Ads
