#pragma once

// The engine's download-control flags that the content options touch, with their standard
// values.
namespace DownloadControl {
constexpr int DLCTL_DLIMAGES = 0x10;
constexpr int DLCTL_VIDEOS = 0x20;
constexpr int DLCTL_BGSOUNDS = 0x40;
constexpr int DLCTL_NO_SCRIPTS = 0x80;
constexpr int DLCTL_NO_JAVA = 0x100;
constexpr int DLCTL_NO_RUNACTIVEXCTLS = 0x200;
constexpr int DLCTL_NO_DLACTIVEXCTLS = 0x400;
// What a page starts with: images, video and background sounds.
constexpr int PageDefault = DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS;
} // namespace DownloadControl
