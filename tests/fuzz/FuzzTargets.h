#pragma once

#include <cstddef>
#include <cstdint>

// One entry point per reader of outside input. Each takes arbitrary bytes and
// must neither crash nor hang nor leak memory, whatever they are. libFuzzer
// drives them one at a time (FuzzMain.cpp); the regression test feeds them
// every stored input (FuzzRegressionTest.cpp).
namespace keylume::fuzz {

int ConfigXml(const uint8_t* data, size_t size);
int LedEffectXml(const uint8_t* data, size_t size);
int SideModelXml(const uint8_t* data, size_t size);
int RecordXml(const uint8_t* data, size_t size);
int MacroXml(const uint8_t* data, size_t size);
int PositionsXml(const uint8_t* data, size_t size);
int ResourceIndexFile(const uint8_t* data, size_t size);
int TranslatorFile(const uint8_t* data, size_t size);
int MenuFile(const uint8_t* data, size_t size);
int HidPath(const uint8_t* data, size_t size);
int ReportDescriptor(const uint8_t* data, size_t size);
int KeyComboSteps(const uint8_t* data, size_t size);

}  // namespace keylume::fuzz
