/*
 * Multiplies 16.16 matrices with one FixedDot4 per element and converts column-ordered float
 * matrices to the row-major layout.
 */
#include "gl/FixedMatrix.h"

FixedMatrix MultiplyFixedMatrices(const FixedMatrix& a, const FixedMatrix& b) {
    FixedMatrix product;
    for (int i = 0; i < 4; ++i) {
        const int32_t* row = &a.m[4 * i];
        for (int j = 0; j < 4; ++j) {
            product[4 * i + j] = FixedDot4(row[0], b[j], row[1], b[4 + j], row[2], b[8 + j], row[3], b[12 + j]);
        }
    }
    return product;
}

FixedMatrix FixedMatrixFromColumns(const float* columns) {
    FixedMatrix matrix;
    for (int k = 0; k < 4; ++k) {
        // Transposes as it converts: columns[12], [13] and [14] become elements 3, 7 and 11, the
        // translation column.
        for (int j = 0; j < 4; ++j) matrix[4 * k + j] = FloatToFixed(columns[4 * j + k]);
    }
    return matrix;
}
