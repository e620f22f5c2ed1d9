#pragma once

// The kinds of file the imports read and the exports write.
enum class FKFileType { Qif, Csv, Ofx };
