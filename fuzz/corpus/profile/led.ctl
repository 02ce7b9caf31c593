; LedSmith controller definitions.
; [TYPE]: the models offered, the model and module type of a new screen.
; [ID]: model name -> card identifier, and identifier -> model name for cards that report it.
; One section per model:
;   c      colour modes: 1 single, 2 adds dual, 3 adds three primaries
;   0..16  largest width at height i*16 (single), i*8 (dual), i*5 (three primaries), 0 for none
;   w      connections: 1 serial, 2 network, 4 GPRS, 8 USB
;   p      windows per program
;   t      window kinds: 1 subtitle, 2 image-text, 4 clock, 8 dial, 16 multifunction

[TYPE]
c=7
0=RK-V7
1=ZN-4H8
2=ZN-1S
3=ZN-2U
4=ZN-6G
5=ZN-8N
6=ZN-16X
default=ZN-4H8
default moudle=通用P10单红

[ID]
RK-V7=161
ZN-4H8=162
ZN-1S=150
ZN-2U=152
ZN-6G=166
ZN-8N=168
ZN-16X=176
161=RK-V7
162=ZN-4H8
150=ZN-1S
152=ZN-2U
166=ZN-6G
168=ZN-8N
176=ZN-16X

; Serial card of the older range: two colours, three windows, no dial.
[RK-V7]
c=2
0=0
1=1024
2=768
3=512
4=384
5=256
6=256
7=0
8=0
9=0
10=0
11=0
12=0
13=0
14=0
15=0
16=0
w=1
p=3
t=7

; The usual card: all three colour modes, up to 512 x 256 single colour, every kind but multifunction.
[ZN-4H8]
c=3
0=0
1=2048
2=2048
3=1536
4=1536
5=1024
6=1024
7=1024
8=1024
9=768
10=768
11=768
12=768
13=512
14=512
15=512
16=512
w=11
p=8
t=15

; Small single-colour card: one window of subtitle or image-text.
[ZN-1S]
c=1
0=0
1=1024
2=512
3=0
4=0
5=0
6=0
7=0
8=0
9=0
10=0
11=0
12=0
13=0
14=0
15=0
16=0
w=1
p=1
t=3

; Two-colour card loaded over serial or USB: image-text and clock windows only.
[ZN-2U]
c=2
0=0
1=1024
2=512
3=512
4=256
5=0
6=0
7=0
8=0
9=0
10=0
11=0
12=0
13=0
14=0
15=0
16=0
w=9
p=3
t=6

; GPRS card for remote signs.
[ZN-6G]
c=2
0=0
1=1536
2=1024
3=768
4=512
5=512
6=384
7=0
8=0
9=0
10=0
11=0
12=0
13=0
14=0
15=0
16=0
w=5
p=4
t=15

; Network card with every window kind.
[ZN-8N]
c=3
0=0
1=2048
2=2048
3=2048
4=1536
5=1536
6=1024
7=1024
8=1024
9=1024
10=768
11=768
12=768
13=768
14=640
15=640
16=512
w=10
p=8
t=31

; Large three-colour card for tall signs.
[ZN-16X]
c=3
0=0
1=4096
2=4096
3=3072
4=3072
5=2048
6=2048
7=2048
8=2048
9=1536
10=1536
11=1536
12=1536
13=1024
14=1024
15=1024
16=1024
w=15
p=8
t=31
