#pragma once

#include <cstdint>
#include <string>

namespace zv::vb {

// The run time's number rules. Every conversion to a whole number rounds to the nearest
// integer, ties to the even one; a result outside the target type is error 6 (Overflow).

/// x rounded to the nearest whole number, ties to the even one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double x);

/// To a 16-bit integer (CInt); error 6 outside -32768 to 32767 or for NaN.
std::int16_t CInt(double x);
/// To a 32-bit integer (CLng); error 6 outside the 32-bit range or for NaN.
std::int32_t CLng(double x);
/// To an 8-bit unsigned integer (CByte); error 6 outside 0 to 255.
std::uint8_t CByte(double x);
/// To a single-precision number (CSng), the nearest one; error 6 beyond the single range
/// (about 3.4E+38 either way) or for NaN.
float CSng(double x);

/// The largest whole number not above x (Int).
double Int(double x);
/// x with its fraction dropped, toward zero (Fix).
double Fix(double x);

/// a \ b: both operands are first taken to 32-bit integers (CLng), then the quotient is
/// truncated toward zero. Error 11 when b rounds to 0, error 6 when the quotient overflows.
std::int32_t IntDiv(double a, double b);
/// a Mod b: both operands taken to 32-bit integers (CLng); the remainder has the sign of a.
/// Error 11 when b rounds to 0.
std::int32_t Mod(double a, double b);

/// Checked 16-bit arithmetic: error 6 when the exact result leaves -32768 to 32767.
std::int16_t Add16(std::int16_t a, std::int16_t b);
std::int16_t Sub16(std::int16_t a, std::int16_t b);
std::int16_t Mul16(std::int16_t a, std::int16_t b);
/// Checked 32-bit arithmetic: error 6 when the exact result leaves the 32-bit range.
std::int32_t Add32(std::int32_t a, std::int32_t b);
std::int32_t Sub32(std::int32_t a, std::int32_t b);
std::int32_t Mul32(std::int32_t a, std::int32_t b);

/// The signed text form of a number (Str): one blank before a value of 0 or more, a minus sign
/// before a negative one. Str(120) = " 120", Str(-15) = "-15", Str(1.5) = " 1.5",
/// Str(0.5) = " .5" (no zero before the point).
std::string Str(double x);
/// The plain text form of a number (CStr): no blank, a minus sign when negative, a zero before
/// the point of a fraction. NumberText(120) = "120", NumberText(-0.5) = "-0.5".
std::string NumberText(double x);

}  // namespace zv::vb
