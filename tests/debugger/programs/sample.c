/* A small C program for the tests of SDCC's map and NoICE files: globals in code and data, a
   static function (not among the globals), and a multiplication, which links a routine from
   SDCC's library. */
int total = 5;
const char message[] = "HI";
static unsigned char counter;

static void step(void) { counter++; }

int scale(int value, int factor) { return value * factor; }

void main(void) {
    step();
    total = scale(total, counter);
}
