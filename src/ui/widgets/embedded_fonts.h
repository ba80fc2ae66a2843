#pragma once
// The four TrueType fonts compiled into the program (see cmake/EmbedFile.cmake).
#include <cstddef>

namespace rigpanel::fonts {
extern const unsigned char RobotoMono_400Regular[];
extern const std::size_t RobotoMono_400Regular_size;
extern const unsigned char RobotoMono_700Bold[];
extern const std::size_t RobotoMono_700Bold_size;
extern const unsigned char RobotoMono_700Bold_Italic[];
extern const std::size_t RobotoMono_700Bold_Italic_size;
extern const unsigned char Roboto_700Bold[];
extern const std::size_t Roboto_700Bold_size;
}  // namespace rigpanel::fonts
