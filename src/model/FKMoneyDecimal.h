#pragma once

#include <boost/multiprecision/cpp_dec_float.hpp>

// The decimal type of amounts: 38 significant digits, as the stored amounts were kept before.
using FKDecimal =
    boost::multiprecision::number<boost::multiprecision::cpp_dec_float<38>, boost::multiprecision::et_off>;

// The shortest decimal that reads back as the double: 0.1 becomes exactly 0.1, not the binary
// fraction nearest to it.
FKDecimal DecimalNumberFromDouble(double value);
