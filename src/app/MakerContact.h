#pragma once
// The maker's web page and contact address shown and opened by the about box. Set them for
// the build here; nothing else holds them.

inline constexpr wchar_t kMakerWebPage[] = L"https://www.example.com/zephic/";
inline constexpr wchar_t kMakerMailAddress[] = L"support@example.com";
