/* A C program of ours for the debugger's tests, run as the monitor ROM (with machine_crt0.s):
   an initialised global and a call in a loop, whose names the trace shows. The total ends as
   100 + 1 + 4 + 9 = 114. */
unsigned char total = 100;

unsigned char add_square(unsigned char sum, unsigned char value) { return sum + value * value; }

void main(void) {
    unsigned char i;
    for (i = 1; i <= 3; ++i) total = add_square(total, i);
}
