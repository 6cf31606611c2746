#pragma once

#include <cstddef>
#include <string>

// Appends `size` bytes as standard base64 (with '=' padding).
void AppendBase64(std::string& text, const unsigned char* data, std::size_t size);
