// Two brass carburetor main jets on a white seamless backdrop.
// Units are millimetres; y is up and the floor is y = 0.
// Rendered by scripts/render-picture; the PNGs beside this file are its output.

#version 3.7;

global_settings {
    assumed_gamma 1.0
    max_trace_level 12
    radiosity {
        pretrace_start 0.08
        pretrace_end 0.01
        count 120
        nearest_count 8
        error_bound 0.6
        recursion_limit 1
        low_error_factor 0.6
        gray_threshold 0
        brightness 1
        adc_bailout 0.01
    }
}

#declare Font = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";

// ---------------------------------------------------------------- jet sizes
#declare AcrossFlats = 7.0;
#declare HexCorner   = AcrossFlats / sqrt(3);   // circumradius of the hexagon
#declare ChamferR    = AcrossFlats/2 - 0.15;      // where the end chamfers meet the faces
#declare HexBottom   = 6.0;
#declare HexTop      = 9.6;
#declare ThreadTop   = 5.4;                       // a short plain neck joins it to the hex
#declare ThreadR     = 2.5;                       // M5
#declare ThreadPitch = 0.5;
#declare ThreadDepth = 0.30;
#declare BoreR       = 0.55;                      // the metering hole itself
#declare InletR      = 1.25;                      // wider passage drilled in from the thread end
#declare StampDepth  = 0.14;
#declare StampHeight = 1.55;

// ---------------------------------------------------------------- materials
#declare BrassPigment = pigment { rgb <0.95, 0.73, 0.34> }

#declare BrassFinish = finish {
    ambient 0 emission 0
    diffuse 0.10
    brilliance 2
    specular 0.9 roughness 0.004 metallic
    reflection { 0.62, 0.95 metallic }
    conserve_energy
}

// Turned surfaces: fine lathe rings break up the reflections a little.
#declare Brass = texture {
    pigment { BrassPigment }
    normal { average normal_map { [1 onion 0.03 scale 0.025] [1 bumps 0.05 scale 0.004] } }
    finish { BrassFinish }
}

// Hex flats are cut from drawn bar: straight, faint drawing lines.
#declare BrassFlat = texture {
    pigment { BrassPigment }
    normal { average normal_map { [1 gradient y 0.015 scale 0.04 translate y*0.013] [1 bumps 0.04 scale 0.004] } }
    finish { BrassFinish }
}

// Inside a stamped digit the metal is crushed and dirtier, so it reads darker.
#declare BrassStamped = texture {
    pigment { rgb <0.36, 0.25, 0.10> }
    normal { granite 0.4 scale 0.05 }
    finish {
        ambient 0 diffuse 0.5
        specular 0.2 roughness 0.05 metallic
        reflection { 0.05, 0.12 metallic }
    }
}

#declare BoreDark = texture {
    pigment { rgb <0.06, 0.045, 0.02> }
    finish { ambient 0 diffuse 0.3 reflection { 0.05 metallic } }
}

// ---------------------------------------------------------------- the jet
// A helical thread: the radius dips by ThreadDepth once per pitch along the
// helix, with the crest and root flattened like a rolled thread.
#declare ThreadFn = function(x, y, z) {
    sqrt(x*x + z*z)
    - (ThreadR - ThreadDepth * 0.5
       * (1 - max(-1, min(1, 1.35 * cos(2*pi*y/ThreadPitch + atan2(x, z))))))
}

#declare Thread = isosurface {
    function { ThreadFn(x, y, z) }
    contained_by { box { <-ThreadR - 0.1, -0.01, -ThreadR - 0.1>, <ThreadR + 0.1, ThreadTop + 0.01, ThreadR + 0.1> } }
    max_gradient 3.2
    accuracy 0.0005
    texture { Brass }
}

#declare Hex = intersection {
    #for (A, 0, 120, 60)
        box { <-10, HexBottom - 1, -AcrossFlats/2>, <10, HexTop + 1, AcrossFlats/2> rotate y*A }
    #end
    box { <-10, HexBottom, -10>, <10, HexTop, 10> texture { Brass } }   // the two turned end faces
    // bar-stock corners are slightly round
    cylinder { <0, HexBottom - 1, 0>, <0, HexTop + 1, 0>, HexCorner * 0.975 texture { Brass } }
    // 30-degree chamfers on both ends
    cone { <0, HexTop + 0.5, 0>, ChamferR - 0.5*sqrt(3), <0, HexBottom - 1, 0>, ChamferR + (HexTop - HexBottom + 1)*sqrt(3) texture { Brass } }
    cone { <0, HexBottom - 0.5, 0>, ChamferR - 0.5*sqrt(3), <0, HexTop + 1, 0>, ChamferR + (HexTop - HexBottom + 1)*sqrt(3) texture { Brass } }
    texture { BrassFlat }
}

#macro Stamp(Number)
    #local T = text { ttf Font Number 1, 0 }
    #local Lo = min_extent(T);
    #local Hi = max_extent(T);
    #local S = StampHeight / (Hi.y - Lo.y);
    object {
        T
        translate -<(Lo.x + Hi.x)/2, Lo.y, 0>
        scale <S, S, 1>
        rotate x*90                                   // onto the face, upright as the camera sees it
        translate <0, HexTop + StampDepth, 0.85>      // just above the bore
        texture { BrassStamped }
    }
#end

#macro Jet(Number)
    difference {
        union {
            intersection {
                object { Thread }
                // lead-in chamfer on the thread end
                cone { <0, 0, 0>, ThreadR - ThreadDepth - 0.1, <0, ThreadTop + 0.1, 0>, ThreadR - ThreadDepth - 0.1 + ThreadTop + 0.1 texture { Brass } }
            }
            cylinder { <0, ThreadTop - 0.05, 0>, <0, HexBottom + 0.2, 0>, ThreadR - ThreadDepth - 0.05 texture { Brass } }
            object { Hex }
        }
        cylinder { <0, -1, 0>, <0, HexTop + 1, 0>, BoreR texture { BoreDark } }
        cylinder { <0, -1, 0>, <0, 4.2, 0>, InletR texture { BoreDark } }
        cone { <0, 4.2, 0>, InletR, <0, 4.2 + (InletR - BoreR)*0.6, 0>, BoreR texture { BoreDark } }
        // small countersink where the bore meets the face
        cone { <0, HexTop - 0.25, 0>, BoreR, <0, HexTop + 0.01, 0>, BoreR + 0.28 texture { Brass } }
        Stamp(Number)
    }
#end

// ---------------------------------------------------------------- the set
#declare Aim       = <-0.9, 2.7, 0.4>;
#declare Elevation = 50;
#declare Distance  = 150;
camera {
    perspective
    location Aim + Distance * <0, sin(radians(Elevation)), -cos(radians(Elevation))>
    look_at Aim
    right x * image_width / image_height
    angle 12.4
}

// White paper under the jets; from this high the camera sees nothing past it.
#declare Paper = texture {
    pigment { rgb 1 }
    finish { ambient 0 diffuse 0.88 }
}
plane { y, 0 texture { Paper } no_reflection }
// What the metal mirrors is a dimmer copy just under the paper, so the
// brass is not washed out by a backdrop that is exposed to pure white.
plane { y, -0.002 texture { Paper finish { diffuse 0.74 } } no_image }

// main soft box, high front-left
light_source {
    <-55, 110, -70>
    rgb 1.05
    area_light <40, 0, 0>, <0, 0, 40>, 7, 7
    adaptive 1
    circular orient
}
// weaker fill from the right
light_source {
    <80, 60, -20>
    rgb 0.35
    area_light <30, 0, 0>, <0, 0, 30>, 5, 5
    adaptive 1
    circular orient
    shadowless
}

// The room the metal reflects: grey walls, a bright ceiling over the set and
// soft boxes, with dark flags so the brass has contrast.
sky_sphere {
    pigment {
        gradient y
        color_map {
            [0.00 rgb 0.45]
            [0.50 rgb 0.16]
            [0.62 rgb 0.10]
            [0.85 rgb 0.50]
            [1.00 rgb 0.90]
        }
        scale 2 translate -1
    }
}
#declare Glow = finish { ambient 0 diffuse 0 emission 1 }
// a diffuser panel, brightest in the middle and falling off to its edges
#macro SoftBox(Brightness)
    pigment { boxed color_map { [0 rgb 0] [0.35 rgb Brightness * 0.85] [1 rgb Brightness] } }
    finish { Glow }
    no_shadow no_image no_radiosity
#end
box { <-1, -1, -0.01>, <1, 1, 0.01> SoftBox(3.0) scale <22, 26, 1> rotate x*90 translate <-50, 95, -65> }
// big diffuser above and behind the set: the turned faces mirror it and read bright
box { <-1, -1, -0.01>, <1, 1, 0.01> SoftBox(1.3) scale <45, 35, 1> rotate x*-40 translate <2, 72, 50> }
box { <50, 20, -40>, <60, 80, 10> pigment { rgb 1.4 } finish { Glow } no_shadow no_image no_radiosity rotate y*-20 }
box { <-120, 0, 40>, <120, 24, 41> pigment { rgb 0.03 } finish { ambient 0 diffuse 0 } no_shadow no_image no_radiosity }
box { <-90, 0, -120>, <-89, 45, 60> pigment { rgb 0.04 } finish { ambient 0 diffuse 0 } no_shadow no_image no_radiosity }

// ---------------------------------------------------------------- the jets
// Left: lying on one hex flat, thread end toward the camera.
object {
    Jet("117")
    translate -y * (HexBottom + HexTop) / 2
    rotate x * 90
    rotate y * 62
    translate <-6.0, AcrossFlats/2, 3.5>
}

// Right: standing on its thread, stamped face up toward the camera.
object {
    Jet("120")
    rotate y * 8
    translate <6.5, 0, -2.5>
}
