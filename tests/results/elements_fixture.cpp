/*
 * Builds two fixed element sets for tests to format and save, with angles written in degrees and
 * converted by Radians.
 */
#include "tests/results/elements_fixture.h"

#include "orbit/vectors.h"

double Radians(double degrees) {
    return degrees / RAD_TO_DEG;
}

ElementSet FirstSave() {
    ElementSet elements;
    // Revolutions per day become radians per minute: 15.5 * 2 PI / 1440 is 15.5 * PI / 720, about
    // 0.0676.
    elements.meanMotion = 15.5 * PI / 720.0;
    elements.eccentricity = 0.0012345;
    elements.inclination = Radians(51.6);
    elements.raan = Radians(300.1234);
    elements.argPerigee = Radians(-10.0);
    elements.meanAnomaly = Radians(45.0);
    elements.epochYear = 93;
    elements.epochDay = 123.456789012;
    return elements;
}

ElementSet SecondSave() {
    ElementSet elements;
    elements.meanMotion = 2.00561 * PI / 720.0;
    elements.eccentricity = 0.0;
    elements.inclination = 0.0;
    elements.raan = Radians(123.5);
    elements.argPerigee = Radians(0.5);
    elements.meanAnomaly = Radians(359.99999);
    elements.epochYear = 5;
    elements.epochDay = 1.0;
    return elements;
}
